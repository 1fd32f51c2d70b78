#pragma once

#include <QString>

// The help beside the program: "kerbo.chm" when the program folder holds one, else the pages
// of "guida/", opened with the desktop's program for them.
namespace CGuida {

// strCartellaProgramma: with its trailing "/"; empty means the executable's folder. strPagina:
// a page of "guida/" (the index when empty or missing).
QString Percorso(const QString& strCartellaProgramma, const QString& strPagina = {});
// A missing help file is not reported: the request simply fails.
void Apri(const QString& strCartellaProgramma, const QString& strPagina = {});

}  // namespace CGuida
