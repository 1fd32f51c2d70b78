/*
 * Finds the help file by trying candidates in a fixed order and hands the first one present to the
 * desktop shell. The default program folder is one string shared by all callers, used when a
 * caller passes an empty folder.
 */
#include "CGuida.h"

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

QString Percorso(const QString& strCartellaProgramma, const QString& strPagina)
{
    QString strCartella = strCartellaProgramma.isEmpty() ? CartellaPredefinita() : strCartellaProgramma;
    // applicationDirPath ends without a separator, and the names below are appended directly.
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
    // With no help present the result is still a path, that of the absent "kerbo.chm", so Apri has
    // something to pass on.
    return strChm;
}

void Apri(const QString& strCartellaProgramma, const QString& strPagina)
{
    platform::Shell::current().openPath(Percorso(strCartellaProgramma, strPagina));
}

}  // namespace CGuida
