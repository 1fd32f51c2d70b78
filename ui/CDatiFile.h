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

    // The data of a drag (bAppunti false) or of the clipboard; owned by the caller.
    static QMimeData* Crea(const QStringList& aPercorsi, bool bAppunti);
    // The local files the data names, in its order; links to other places are left out. Offered
    // as "cut" or "copy", the files are only read.
    static QStringList Percorsi(const QMimeData* pDati);
    static bool HaFile(const QMimeData* pDati) { return !Percorsi(pDati).isEmpty(); }
};
