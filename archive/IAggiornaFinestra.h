#pragma once

// What the archive file commands refresh in the window after the archive file moved, was copied
// or went away. The classic window provides it; tests provide their own.
class IAggiornaFinestra {
public:
    virtual ~IAggiornaFinestra() = default;

    // The document's title and the folder tree's root label show the document's path again.
    virtual void AggiornaTitolo() = 0;
    // The start page shows the recent-files list again.
    virtual void AggiornaPaginaIniziale() = 0;
};
