#include "CGuida.h"

#include "Shell.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace CGuida {

QString Percorso(const QString& strCartellaProgramma, const QString& strPagina)
{
    const QString strCartella = strCartellaProgramma.isEmpty()
                                    ? QCoreApplication::applicationDirPath() + QLatin1Char('/')
                                    : strCartellaProgramma;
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
    platform::Shell::current().openPath(Percorso(strCartellaProgramma, strPagina));
}

}  // namespace CGuida
