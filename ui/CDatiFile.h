#pragma once

#include <QStringList>

class QMimeData;

// Files as the desktop exchanges them on drags and on the clipboard: "text/uri-list" in the
// order given, and on the clipboard also "x-special/gnome-copied-files", which the file
// managers that paste only their own format read.
class CDatiFile {
public:
    static constexpr const char* FormatoUri = "text/uri-list";
    static constexpr const char* FormatoCopiati = "x-special/gnome-copied-files";
    // What the KDE file managers read to move rather than copy what is pasted.
    static constexpr const char* FormatoTaglioKde = "application/x-kde-cutselection";

    enum class Appunti { No, Copia, Taglio };
    // The data of a drag (Appunti::No) or of the clipboard, offered as a copy or as a cut (a file
    // manager then moves the files away); owned by the caller.
    static QMimeData* Crea(const QStringList& aPercorsi, Appunti appunti);
    // The local files the data names, in its order; links to other places are left out. Offered
    // as "cut" or "copy", the files are only read.
    static QStringList Percorsi(const QMimeData* pDati);
    static bool HaFile(const QMimeData* pDati) { return !Percorsi(pDati).isEmpty(); }
};
