#pragma once

#include <QString>

// The folders of the page files beside the program: program folder + "Vela" + a sub-folder.
// The panes spell the sub-folder differently ("Pages", "pages", "Wizhtm"); file names are
// case-sensitive here, so each component is matched against what is on the disk without regard
// to case, and an exact match wins.
class CCartellaPagine {
public:
    // The style folder's name; the same whatever the style setting says.
    static QString NomeStile() { return QStringLiteral("Vela"); }

    // strCartellaProgramma with or without its trailing "/"; the result ends with "/".
    static QString Cartella(const QString& strCartellaProgramma, const QString& strSottocartella);

    // The entry of strCartella named strNome compared without regard to case; strNome itself
    // when it exists as spelled or nothing matches.
    static QString NomeSulDisco(const QString& strCartella, const QString& strNome);
};
