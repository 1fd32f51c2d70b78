#pragma once

#include <QString>

// The help beside the program: "kerbo.chm" when the program folder holds one, else the pages
// of "guida/", opened with the desktop's program for them, or in Kerbo's own window when the
// desktop has none.
namespace CGuida {

// The program folder that an empty one stands for (the application sets it at start; until
// then the executable's folder).
void ImpostaCartellaProgramma(const QString& strCartella);

// strCartellaProgramma: with its trailing "/", or empty. strPagina: a page of "guida/" (the
// index when empty or missing).
QString Percorso(const QString& strCartellaProgramma, const QString& strPagina = {});
// A missing help file is not reported: the request simply fails.
void Apri(const QString& strCartellaProgramma, const QString& strPagina = {});

}  // namespace CGuida
