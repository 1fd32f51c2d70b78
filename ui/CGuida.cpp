/*
 * Finds the help file to show and opens it. Apri asks Percorso for the path, then hands it to the
 * desktop or, for a page no program can open, to the built-in window.
 */
#include "CGuida.h"

#include "CFinestraGuida.h"
#include "Shell.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

QString& CartellaPredefinita()
{
    static QString strCartella;
    return strCartella;
}

}  // namespace

namespace CGuida {

void ImpostaCartellaProgramma(const QString& strCartella)
{
    CartellaPredefinita() = strCartella;
}

// Tries "kerbo.chm", then the page asked for, then the index. A missing "x.html" thus gives
// "guida/index.html", and with nothing on disk the .chm path is returned although it does not
// exist.
QString Percorso(const QString& strCartellaProgramma, const QString& strPagina)
{
    QString strCartella = strCartellaProgramma.isEmpty() ? CartellaPredefinita() : strCartellaProgramma;
    // Names are appended directly to the folder, so the slash that applicationDirPath leaves out
    // is added here.
    if (strCartella.isEmpty())
        strCartella = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    const QString strChm = strCartella + QStringLiteral("kerbo.chm");
    if (QFileInfo::exists(strChm))
        return strChm;
    const QString strGuida = strCartella + QStringLiteral("guida/");
    if (!strPagina.isEmpty() && QFileInfo::exists(strGuida + strPagina))
        return strGuida + strPagina;
    if (QFileInfo::exists(strGuida + QStringLiteral("index.html")))
        return strGuida + QStringLiteral("index.html");
    return strChm;
}

void Apri(const QString& strCartellaProgramma, const QString& strPagina)
{
    const QString strPercorso = Percorso(strCartellaProgramma, strPagina);
    platform::Shell& shell = platform::Shell::current();
    // The pages need a program for HTML; a desktop without one gets Kerbo's own window, where
    // the launcher would fail with nothing shown.
    const bool bPagina = strPercorso.endsWith(QStringLiteral(".html"));
    if (bPagina && !shell.hasAssociatedApplication(strPercorso)) {
        CFinestraGuida::Mostra(strPercorso);
        return;
    }
    shell.openPath(strPercorso);
}

}  // namespace CGuida
