// Adding files to the open archive: AggiungiFile with its three naming rules, the merge of
// another archive, and the folder recipe.

#include "CKerboDoc.h"

#include "Archive.h"
#include "CContestoApplicazione.h"
#include "CZipException.h"
#include "FileStamp.h"
#include "StringTable.h"
#include "UiService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

// Files are copied into the archive in blocks of this size, never whole.
constexpr std::size_t kDimensioneBlocco = 65535;

QString Stringa(int nNumero)
{
    return StringTable::kerbo().text(nNumero);
}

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

// Why a disk file could not be copied into a new entry; each has its own message.
enum class EsitoFile { Copiato, NonAperto, NonLetto, NonChiuso, GuastoLibreria };

// One disk file open for reading, closed on every path out.
class FileSorgente {
public:
    explicit FileSorgente(const QString& strPercorso)
        : m_fd(::open(QFile::encodeName(strPercorso).constData(), O_RDONLY | O_CLOEXEC))
    {
    }
    ~FileSorgente()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileSorgente(const FileSorgente&) = delete;
    FileSorgente& operator=(const FileSorgente&) = delete;

    // Open, and a regular file: a folder or a device is not a file to add.
    bool Apri(struct stat& info) const
    {
        return m_fd >= 0 && ::fstat(m_fd, &info) == 0 && S_ISREG(info.st_mode);
    }
    // Bytes read, 0 at the end of the file, -1 on a failure.
    ssize_t Leggi(char* pBuffer, std::size_t nDimensione) const
    {
        for (;;) {
            const ssize_t nLetti = ::read(m_fd, pBuffer, nDimensione);
            if (nLetti >= 0 || errno != EINTR)
                return nLetti;
        }
    }
    bool Chiudi()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Copies one disk file into a new entry of the given name, block by block: exactly the bytes
// the file held when it was opened. The entry is only completed when the file was read whole
// and closed; otherwise it is dropped and the archive stays as it was.
EsitoFile CopiaInVoce(zip::Archive& zipArchivio, const QString& strPercorso, const QString& strNome,
                      int nLivello, std::vector<char>& buffer)
{
    FileSorgente file(strPercorso);
    struct stat info {};
    if (!file.Apri(info))
        return EsitoFile::NonAperto;

    zip::EntryInfo intestazione;
    intestazione.name = strNome.toStdString();
    zip::FileStamp::toDos(info.st_mtime, intestazione.dosTime, intestazione.dosDate);
    intestazione.method = 8;
    intestazione.externalAttributes = 0;
    // Told in advance, so that a file past 4 GiB gets ZIP64 sizes.
    intestazione.uncompressedSize = static_cast<std::uint64_t>(info.st_size);
    if (!zipArchivio.openNewEntry(intestazione, nLivello))
        return EsitoFile::GuastoLibreria;

    auto nResto = static_cast<std::uint64_t>(info.st_size);
    while (nResto > 0) {
        const std::size_t nDaLeggere = nResto < buffer.size() ? static_cast<std::size_t>(nResto) : buffer.size();
        const ssize_t nLetti = file.Leggi(buffer.data(), nDaLeggere);
        if (nLetti <= 0) {
            zipArchivio.closeEntryAfterFailure();
            return EsitoFile::NonLetto;
        }
        if (!zipArchivio.writeNewEntry(buffer.data(), static_cast<std::size_t>(nLetti)))
            return EsitoFile::GuastoLibreria;
        nResto -= static_cast<std::uint64_t>(nLetti);
    }
    if (!file.Chiudi()) {
        zipArchivio.closeEntryAfterFailure();
        return EsitoFile::NonChiuso;
    }
    return zipArchivio.closeNewEntry() ? EsitoFile::Copiato : EsitoFile::GuastoLibreria;
}

int MessaggioDelFallimento(EsitoFile esito)
{
    switch (esito) {
    case EsitoFile::NonLetto:
        return 61232;
    case EsitoFile::NonChiuso:
        return 61231;
    default:
        return 61230;
    }
}

}  // namespace

bool CKerboDoc::AggiungiFile(const QStringList& aPercorsi, bool bMantieniPercorso, const QString& strBase,
                             bool bMessaggi)
{
    CContestoApplicazione& contesto = CContestoApplicazione::Corrente();
    auto& ui = platform::UiService::current();
    contesto.m_bFileFalliti = false;
    contesto.m_aFileFalliti.clear();

    if (SolaLettura()) {
        if (bMessaggi)
            RifiutaSolaLettura();
        return false;
    }
    if (!m_pZip)
        return false;

    ApplicaPassword();
    bool bRisultato = true;
    bool bGuastoLibreria = false;
    const int nLivello = contesto.m_nCompressione;
    const bool bPercorsoCompleto = bMantieniPercorso && strBase.isEmpty();
    std::vector<char> buffer(kDimensioneBlocco);

    auto segnaFallito = [&](const QString& strPercorso) {
        bRisultato = false;
        contesto.m_bFileFalliti = true;
        contesto.m_aFileFalliti.append(strPercorso);
    };

    try {
        for (const QString& strPercorso : aPercorsi) {
            if (m_bProgresso)
                contesto.PassoProgresso();

            if (bPercorsoCompleto) {
                if (!m_pZip->addFile(QFile::encodeName(strPercorso).toStdString(), nLivello, true))
                    segnaFallito(strPercorso);
                continue;
            }

            const QString strNome = m_strCartellaCorrente + (bMantieniPercorso ? NomeRelativo(strPercorso, strBase)
                                                                               : UltimoComponente(strPercorso));
            const EsitoFile esito = CopiaInVoce(*m_pZip, strPercorso, strNome, nLivello, buffer);
            if (esito == EsitoFile::Copiato)
                continue;
            if (esito == EsitoFile::GuastoLibreria) {
                bGuastoLibreria = true;
                continue;
            }
            if (bMessaggi)
                ui.messageBox(platform::MessageIcon::Error, Stringa(61233), Stringa(MessaggioDelFallimento(esito)));
            segnaFallito(strPercorso);
        }
        if (!bGuastoLibreria)
            m_pZip->commit();
    } catch (...) {
        bGuastoLibreria = true;
    }

    if (bGuastoLibreria) {
        m_bZipAperto = false;
        if (bMessaggi)
            ui.messageBox(platform::MessageIcon::Error, CContestoApplicazione::Didascalia(), Stringa(61218));
        ChiudiZip(false);
        return false;
    }
    if (bMessaggi)
        ui.messageBox(platform::MessageIcon::Information, Stringa(61217), Stringa(61219));
    return bRisultato;
}

bool CKerboDoc::UnisciZip(const QString& strAltroZip, int* pPrimo, int* pFine)
{
    CContestoApplicazione& contesto = CContestoApplicazione::Corrente();
    // Nothing would be added: spare the extraction.
    if (SolaLettura() || !m_pZip || contesto.m_strCartellaTemporanea.isEmpty())
        return false;

    std::unique_ptr<zip::Archive> pAltro = NuovoArchivioZip();
    try {
        // Only read: the other archive is never changed, even when it is read-only on disk.
        pAltro->open(QFile::encodeName(strAltroZip).toStdString(), zip::ReadOnly, 0);
    } catch (...) {
        return false;
    }

    QString strNome = UltimoComponente(QDir::cleanPath(strAltroZip));
    if (strNome.size() > 4)
        strNome.chop(4);
    const QString strCartella = contesto.m_strCartellaTemporanea + QLatin1Char('/') + strNome;

    const auto nPrimo = static_cast<int>(contesto.m_aFileTemporanei.size());
    if (contesto.Classico())
        contesto.ImpostaProgresso(pAltro->entryCount());
    std::swap(m_pZip, pAltro);
    const bool bEstratto = EstraiTutto(strCartella, true);
    std::swap(m_pZip, pAltro);
    pAltro.reset();
    if (!bEstratto)
        return false;

    if (contesto.Classico())
        contesto.AzzeraProgresso();
    const auto nFine = static_cast<int>(contesto.m_aFileTemporanei.size());
    if (pPrimo)
        *pPrimo = nPrimo;
    if (pFine)
        *pFine = nFine;

    // Folders written for directory entries are not files to add; folders come from the names.
    QStringList aFile;
    for (int i = nPrimo; i < nFine; ++i) {
        const QString& strFile = contesto.m_aFileTemporanei.at(i);
        if (!QFileInfo(strFile).isDir())
            aFile.append(strFile);
    }
    if (contesto.Classico())
        contesto.ImpostaProgresso(static_cast<int>(aFile.size()));
    return AggiungiFile(aFile, true, strCartella, false);
}

QStringList CKerboDoc::FileDellaCartella(const QString& strCartella)
{
    QStringList aFile;
    const QDir cartella(strCartella);
    // Readdir order, as the file system lists them.
    const QFileInfoList aVoci = cartella.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& voce : aVoci) {
        // A linked folder is not descended into: links could make the walk endless.
        if (voce.isDir() && !voce.isSymLink())
            aFile.append(FileDellaCartella(voce.filePath()));
    }
    for (const QFileInfo& voce : aVoci) {
        // Regular files only (a link to one counts): reading a pipe or a device would not end.
        if (voce.isFile())
            aFile.append(voce.filePath());
    }
    return aFile;
}

bool CKerboDoc::AggiungiCartella(const QString& strCartella, bool bMessaggi)
{
    const QString strPulita = PercorsoPulito(strCartella);
    const QString strBase = QFileInfo(strPulita).path();
    return AggiungiFile(FileDellaCartella(strPulita), true, strBase, bMessaggi);
}
