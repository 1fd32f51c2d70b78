#pragma once

#include <QString>

// The folders of the page files beside the program: program folder + "Vela" + a sub-folder.
// The panes spell the sub-folder differently ("Pages", "pages", "Wizhtm"); file names are
// case-sensitive here, so each component is matched against what is on the disk without regard
// to case, and an exact match wins.
// The panes rewrite their pages in place. When the user may not write the program's "Vela" (an
// installed Kerbo), they work on a copy of it in the user's data folder, copied again whenever
// the installed pages are newer than the copy.
class CCartellaPagine {
public:
    // The style folder's name; the same whatever the style setting says.
    static QString NomeStile() { return QStringLiteral("Vela"); }

    // strCartellaProgramma with or without its trailing "/"; the result ends with "/".
    static QString Cartella(const QString& strCartellaProgramma, const QString& strSottocartella);

    // The entry of strCartella named strNome compared without regard to case; strNome itself
    // when it exists as spelled or nothing matches.
    static QString NomeSulDisco(const QString& strCartella, const QString& strNome);

    // The style folder the panes work on, ending with "/": strInstallata itself when
    // bScrivibile, else strCopia brought up to date (strInstallata again when nothing could be
    // copied there).
    static QString CartellaDiLavoro(const QString& strInstallata, const QString& strCopia, bool bScrivibile);
    // $XDG_DATA_HOME/Lumvane/Kerbo/Vela/
    static QString CartellaCopia();
    // Every folder and file below strCartella can be rewritten by this user.
    static bool Scrivibile(const QString& strCartella);
};
