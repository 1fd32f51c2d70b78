// Adding files to the open archive: AggiungiFile with its three naming rules, the merge of
// another archive, and the folder recipe.

#include "CKerboDoc.h"

#include "Archive.h"
#include "CAvanzamento.h"
#include "CLavoroDiSfondo.h"
#include "CZipException.h"
#include "FloppyPath.h"
#include "IInterazioneOperazione.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

QString ConBarreInverse(QString strPercorso)
{
    return strPercorso.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

// A disk path made absolute and without "." and ".." components, so that no entry name can
// climb out of the folder it is extracted into.
QString PercorsoPulito(const QString& strPercorso)
{
    return QDir::cleanPath(QFileInfo(strPercorso).absoluteFilePath());
}

// The "relative to a base" name before the current folder goes in front: the path below the
// base folder; a path that does not lie below the base keeps its whole path without the
// leading "/", as a path on another drive keeps its path without the drive.
QString NomeRelativo(const QString& strPercorso, const QString& strBase)
{
    const QString strFile = PercorsoPulito(strPercorso);
    QString strPrefisso = PercorsoPulito(strBase);
    if (!strPrefisso.endsWith(QLatin1Char('/')))
        strPrefisso += QLatin1Char('/');
    if (strFile.startsWith(strPrefisso))
        return ConBarreInverse(strFile.mid(strPrefisso.size()));
    QString strNome = strFile;
    while (strNome.startsWith(QLatin1Char('/')))
        strNome.remove(0, 1);
    return ConBarreInverse(strNome);
}

QString UltimoComponente(const QString& strPercorso)
{
    return strPercorso.mid(strPercorso.lastIndexOf(QLatin1Char('/')) + 1);
}

CausaFallimento CausaDelFallimento(zip::Archive::AddOutcome esito)
{
    switch (esito) {
    case zip::Archive::AddOutcome::notRead:
        return CausaFallimento::NonLetto;
    case zip::Archive::AddOutcome::notClosed:
        return CausaFallimento::NonChiuso;
    case zip::Archive::AddOutcome::notAFile:
        return CausaFallimento::Saltato;
    default:
        return CausaFallimento::NonAperto;
    }
}

// The file itself, wherever a link or another name leads to it.
bool StessoFile(const QString& strPercorso, const struct stat& archivio)
{
    struct stat info {};
    return ::stat(QFile::encodeName(strPercorso).constData(), &info) == 0 && info.st_dev == archivio.st_dev &&
           info.st_ino == archivio.st_ino;
}

// The name the library gives a file added with its full path: the path made absolute and
// clean, without its leading "/".
QString NomePercorsoCompleto(const QString& strPercorso)
{
    QString strNome = PercorsoPulito(strPercorso);
    while (strNome.startsWith(QLatin1Char('/')))
        strNome.remove(0, 1);
    return strNome;
}

}  // namespace

CEsitoOperazione CKerboDoc::AggiungiFile(const QStringList& aPercorsi, bool bMantieniPercorso, const QString& strBase,
                                         int nLivello)
{
    if (SolaLettura() || SuPiuDischi() || !m_pZip)
        return CEsitoOperazione(false);

    ApplicaPassword();
    // The archive is never read into itself (its folder added, its name chosen): it is skipped.
    struct stat archivio {};
    const bool bArchivioNoto = ::stat(QFile::encodeName(m_strPercorso).constData(), &archivio) == 0;
    QStringList aDaAggiungere;
    CEsitoOperazione esito;
    for (const QString& strPercorso : aPercorsi) {
        if (bArchivioNoto && StessoFile(strPercorso, archivio))
            esito.AggiungiFallimento({strPercorso, CausaFallimento::Saltato, {}});
        else
            aDaAggiungere.append(strPercorso);
    }
    // Full path: the name as the library takes it; otherwise the naming rule below the current
    // folder. Every entry keeps the file's mode and time.
    const bool bPercorsoCompleto = bMantieniPercorso && strBase.isEmpty();
    std::vector<zip::Archive::FileToAdd> aFile;
    aFile.reserve(static_cast<std::size_t>(aDaAggiungere.size()));
    qint64 nByte = 0;
    for (const QString& strPercorso : std::as_const(aDaAggiungere)) {
        const QString strNome = bPercorsoCompleto
                                    ? NomePercorsoCompleto(strPercorso)
                                    : m_strCartellaCorrente + (bMantieniPercorso ? NomeRelativo(strPercorso, strBase)
                                                                                 : UltimoComponente(strPercorso));
        aFile.push_back({QFile::encodeName(strPercorso).toStdString(), strNome.toStdString()});
        nByte += QFileInfo(strPercorso).size();
    }

    CAvanzamento avanzamento(Interazione(), nByte, [&aDaAggiungere](int i) { return aDaAggiungere.at(i); });
    zip::OperationControl controllo;
    controllo.advanced = [&avanzamento](std::uint64_t n) { avanzamento.Passo(static_cast<qint64>(n)); };
    controllo.cancelled = [&avanzamento] { return avanzamento.Annullata(); };
    std::vector<zip::Archive::AddOutcome> aEsiti;
    zip::Archive& zip = *m_pZip;
    try {
        CLavoroDiSfondo::Esegui(
            [&] {
                aEsiti = zip.addFiles(
                    aFile, nLivello, [&](std::size_t i) { avanzamento.Voce(static_cast<int>(i)); }, controllo);
                zip.commit();
            },
            [&] { avanzamento.Mostra(); }, zip.multiDiskMode() != zip::MultiDisk::none);
    } catch (const zip::CZipException& e) {
        if (e.cause() != zip::ZipCause::aborted || !avanzamento.Annullata())
            return GuastoNellAggiunta();
        // "Annulla": the archive goes back to what it was before, byte for byte.
        try {
            zip.rollback();
        } catch (...) {
            return GuastoNellAggiunta();
        }
        CEsitoOperazione annullata;
        annullata.Annulla();
        return annullata;
    } catch (...) {
        return GuastoNellAggiunta();
    }
    avanzamento.Mostra(true);

    for (std::size_t i = 0; i < aEsiti.size(); ++i) {
        const QString& strPercorso = aDaAggiungere.at(static_cast<qsizetype>(i));
        if (aEsiti[i] == zip::Archive::AddOutcome::added)
            esito.AggiungiFatto(strPercorso);
        else
            esito.AggiungiFallimento({strPercorso, CausaDelFallimento(aEsiti[i]), {}});
    }
    return esito;
}

CEsitoOperazione CKerboDoc::GuastoNellAggiunta()
{
    // The library failed: what it had written is completed or dropped as the close can, and the
    // document is marked failed.
    m_bZipAperto = false;
    ChiudiZip(false);
    CEsitoOperazione esito;
    esito.Interrompi({QString(), CausaFallimento::GuastoArchivio, {}});
    return esito;
}

CEsitoOperazione CKerboDoc::UnisciZip(const QString& strAltroZip, const QString& strCartellaTemporanea, int nLivello)
{
    // Nothing would be added: spare the extraction.
    if (SolaLettura() || SuPiuDischi() || !m_pZip || strCartellaTemporanea.isEmpty())
        return CEsitoOperazione(false);

    std::unique_ptr<zip::Archive> pAltro = NuovoArchivioZip();
    const QString strDaLeggere =
        platform::FloppyPath::isOnFloppy(strAltroZip) ? CopiaDalFloppy(*pAltro, strAltroZip) : strAltroZip;
    if (strDaLeggere.isEmpty())
        return CEsitoOperazione(false);
    try {
        // Only read: the other archive is never changed, even when it is read-only on disk.
        pAltro->open(QFile::encodeName(strDaLeggere).toStdString(), zip::OpenMode::readOnly, 0);
    } catch (...) {
        return CEsitoOperazione(false);
    }

    QString strNome = UltimoComponente(QDir::cleanPath(strAltroZip));
    if (strNome.size() > 4)
        strNome.chop(4);
    const QString strCartella = strCartellaTemporanea + QLatin1Char('/') + strNome;

    std::swap(m_pZip, pAltro);
    const CEsitoOperazione estratti = EstraiTutto(strCartella, false);
    std::swap(m_pZip, pAltro);
    pAltro.reset();
    if (estratti.Annullata())
        return estratti;
    if (!estratti)
        return CEsitoOperazione(false);
    return AggiungiFile(DaRiaggiungere(estratti), true, strCartella, nLivello);
}

QStringList CKerboDoc::DaRiaggiungere(const CEsitoOperazione& estratti)
{
    // The other folders come back from the names of their files.
    QStringList aFile;
    for (const QString& strFile : estratti.Fatti())
        if (!QFileInfo(strFile).isDir() ||
            QDir(strFile).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            aFile.append(strFile);
    return aFile;
}

QStringList CKerboDoc::FileDellaCartella(const QString& strCartella, QStringList* pSaltati)
{
    QStringList aFile;
    const QDir cartella(strCartella);
    if (!cartella.isReadable()) {
        if (pSaltati)
            pSaltati->append(strCartella);
        return aFile;
    }
    // Readdir order, as the file system lists them.
    const QFileInfoList aVoci =
        cartella.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& voce : aVoci) {
        if (!voce.isDir())
            continue;
        // A linked folder is not descended into: links could make the walk endless.
        if (voce.isSymLink()) {
            if (pSaltati)
                pSaltati->append(voce.filePath());
            continue;
        }
        aFile.append(FileDellaCartella(voce.filePath(), pSaltati));
    }
    // Everything else goes to the add, which reads regular files (a link to one counts) and
    // reports what it cannot read: a dangling link, a pipe, a device.
    for (const QFileInfo& voce : aVoci)
        if (!voce.isDir())
            aFile.append(voce.filePath());
    // A folder that gives no entry of its own is stored as one: an empty folder is kept.
    if (aFile.isEmpty())
        aFile.append(strCartella);
    return aFile;
}

CEsitoOperazione CKerboDoc::AggiungiCartella(const QString& strCartella, int nLivello, bool bPercorsoCompleto)
{
    const QString strPulita = PercorsoPulito(strCartella);
    const QString strBase = QFileInfo(strPulita).path();
    QStringList aFile;
    QStringList aSaltati;
    // Listing a large tree takes a while: the windows stay painted meanwhile.
    IInterazioneOperazione& interazione = Interazione();
    CLavoroDiSfondo::Esegui([&] { aFile = FileDellaCartella(strPulita, &aSaltati); },
                            [&] { interazione.Avanzamento({}); });
    CEsitoOperazione esito = AggiungiFile(aFile, true, bPercorsoCompleto ? QString() : strBase, nLivello);
    for (const QString& strSaltato : std::as_const(aSaltati))
        esito.AggiungiFallimento({strSaltato, CausaFallimento::Saltato, {}});
    return esito;
}
