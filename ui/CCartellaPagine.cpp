#include "CCartellaPagine.h"

#include <QDir>
#include <QFileInfo>

QString CCartellaPagine::NomeSulDisco(const QString& strCartella, const QString& strNome)
{
    const QDir cartella(strCartella);
    if (QFileInfo::exists(cartella.filePath(strNome)))
        return strNome;
    const QStringList aVoci = cartella.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& strVoce : aVoci)
        if (strVoce.compare(strNome, Qt::CaseInsensitive) == 0)
            return strVoce;
    return strNome;
}

QString CCartellaPagine::Cartella(const QString& strCartellaProgramma, const QString& strSottocartella)
{
    QString strCartella = strCartellaProgramma;
    if (!strCartella.endsWith(QLatin1Char('/')))
        strCartella += QLatin1Char('/');
    strCartella += NomeSulDisco(strCartella, NomeStile()) + QLatin1Char('/');
    strCartella += NomeSulDisco(strCartella, strSottocartella) + QLatin1Char('/');
    return strCartella;
}
