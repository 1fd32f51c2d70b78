/*
 * Finds the folder of page files to work on and, when the installed one can't be written, keeps a
 * copy of it up to date. Cartella drives the rest: it matches the style folder's spelling on disk,
 * tests it with Scrivibile, lets CartellaDiLavoro choose between original and copy, then matches
 * the sub-folder inside the chosen one. Nothing is cached, so each call walks the folder again.
 */
#include "CCartellaPagine.h"

#include "XdgPaths.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

// The copy's record of the installed pages it was made from: their newest modification time.
const char* const fileOrigine = ".installate";

// An empty name becomes "/", the root, so callers need to pass a real folder.
QString ConSeparatore(const QString& strCartella)
{
    return strCartella.endsWith(QLatin1Char('/')) ? strCartella : strCartella + QLatin1Char('/');
}

// Paths are relative to strCartella, sub-folders included, so the same list can be joined to the
// installed folder and to the copy.
QStringList FilePagine(const QString& strCartella)
{
    QStringList aFile;
    QDirIterator voci(strCartella, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (voci.hasNext())
        aFile.append(QDir(strCartella).relativeFilePath(voci.next()));
    return aFile;
}

// strCartella must end with "/", as the names are simply appended. An empty list gives 0.
qint64 UltimaModifica(const QString& strCartella, const QStringList& aFile)
{
    qint64 nUltima = 0;
    for (const QString& strFile : aFile)
        nUltima = std::max(nUltima, QFileInfo(strCartella + strFile).lastModified().toMSecsSinceEpoch());
    return nUltima;
}

// A missing record gives -1 and an unreadable number 0, both older than any ordinary file time, so
// the copy is made again.
qint64 OrigineCopia(const QString& strCopia)
{
    QFile file(strCopia + QLatin1String(fileOrigine));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : -1;
}

// Replaced whole, so a second Kerbo reading the copy meanwhile never sees half a page.
bool ScriviFile(const QString& strPercorso, const QByteArray& contenuto)
{
    QDir().mkpath(QFileInfo(strPercorso).absolutePath());
    QSaveFile file(strPercorso);
    return file.open(QIODevice::WriteOnly) && file.write(contenuto) == contenuto.size() && file.commit();
}

bool Copia(const QString& strDa, const QString& strA)
{
    QFile origine(strDa);
    return origine.open(QIODevice::ReadOnly) && ScriviFile(strA, origine.readAll());
}

}  // namespace

QString CCartellaPagine::NomeSulDisco(const QString& strCartella, const QString& strNome)
{
    const QDir cartella(strCartella);
    if (QFileInfo::exists(cartella.filePath(strNome)))
        return strNome;
    // No exact match: the first entry that differs only in case wins, so "pages" finds "Pages".
    const QStringList aVoci = cartella.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& strVoce : aVoci)
        if (strVoce.compare(strNome, Qt::CaseInsensitive) == 0)
            return strVoce;
    return strNome;
}

QString CCartellaPagine::Cartella(const QString& strCartellaProgramma, const QString& strSottocartella)
{
    const QString strProgramma = ConSeparatore(strCartellaProgramma);
    const QString strInstallata = strProgramma + NomeSulDisco(strProgramma, NomeStile()) + QLatin1Char('/');
    const QString strStile = CartellaDiLavoro(strInstallata, CartellaCopia(), Scrivibile(strInstallata));
    return strStile + NomeSulDisco(strStile, strSottocartella) + QLatin1Char('/');
}

QString CCartellaPagine::CartellaCopia()
{
    return platform::XdgPaths::dataHome() + QStringLiteral("/Lumvane/Kerbo/") + NomeStile() + QLatin1Char('/');
}

// One read-only entry at any depth is enough for false, and so is a missing folder.
bool CCartellaPagine::Scrivibile(const QString& strCartella)
{
    if (!QFileInfo(strCartella).isWritable())
        return false;
    QDirIterator voci(strCartella, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                      QDirIterator::Subdirectories);
    while (voci.hasNext())
        if (!QFileInfo(voci.next()).isWritable())
            return false;
    return true;
}

QString CCartellaPagine::CartellaDiLavoro(const QString& strInstallata, const QString& strCopia, bool bScrivibile)
{
    const QString strDa = ConSeparatore(strInstallata);
    const QString strA = ConSeparatore(strCopia);
    if (bScrivibile)
        return strDa;
    const QStringList aFile = FilePagine(strDa);
    if (aFile.isEmpty())
        return strDa;
    const qint64 nInstallate = UltimaModifica(strDa, aFile);
    // Only times and presence are compared, not contents, since the pages in the copy may have
    // been rewritten. With the newest installed page at 5000, a record of 5000 keeps the copy and
    // one of 4000 replaces it.
    bool bCompleta = OrigineCopia(strA) >= nInstallate;
    for (const QString& strFile : aFile)
        bCompleta = bCompleta && QFileInfo::exists(strA + strFile);
    if (bCompleta)
        return strA;
    // Copia stands before the && so that the remaining files are still tried after a failure. One
    // failed file sends the caller back to the installed folder; if just the record fails, the
    // copy is used now and made again next time.
    bool bCopiata = true;
    for (const QString& strFile : aFile)
        bCopiata = Copia(strDa + strFile, strA + strFile) && bCopiata;
    // Recorded last: a copy cut short is made again at the next start.
    if (!bCopiata || !ScriviFile(strA + QLatin1String(fileOrigine), QByteArray::number(nInstallate)))
        return bCopiata ? strA : strDa;
    return strA;
}
