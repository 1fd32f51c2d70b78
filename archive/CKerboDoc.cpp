/*
 * Keeps one ZIP archive open for the program and answers questions about its entries, folders and
 * totals. ApriZip creates the library object on demand, settles the name encoding, volumes and
 * write access, and opens the file; Attacca then makes the result the document's, and Chiudi
 * writes and releases it. Two states run side by side: m_bZipAperto is the document's own mark,
 * while the library's isOpen can still be true after a failure cleared that mark. The entry
 * queries follow the library's state, CalcolaTotali the document's. Folder queries work on names
 * whose parts are separated by a backslash.
 */
#include "CKerboDoc.h"

#include "Archive.h"
#include "CCifratura.h"
#include "CCodificaNomi.h"
#include "CContestoApplicazione.h"
#include "CCostruttoreRighe.h"
#include "CInterazioneSenzaFinestre.h"
#include "CTipiFile.h"
#include "CZipException.h"
#include "FloppyDrive.h"
#include "FloppyPath.h"
#include "FloppyVolumeProvider.h"
#include "IFinestraArchivio.h"
#include "ParallelSlices.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

// The program's default front end for documents that were given none.
IInterazioneOperazione* g_pInterazionePredefinita = nullptr;

std::string Utf8(const QString& strTesto)
{
    return strTesto.toStdString();
}

QString Testo(const std::string& strTesto)
{
    return QString::fromStdString(strTesto);
}

// The file's attributes as the document keeps them: read-only when the owner cannot write,
// hidden when the name begins with ".", normal when neither.
std::uint32_t LeggiAttributi(const QString& strPercorso)
{
    const QFileInfo info(strPercorso);
    std::uint32_t dwAttributi = 0;
    if (!(info.permissions() & QFile::WriteOwner))
        dwAttributi |= CKerboDoc::AttributoSolaLettura;
    if (info.fileName().startsWith(QLatin1Char('.')))
        dwAttributi |= CKerboDoc::AttributoNascosto;
    return dwAttributi == 0 ? CKerboDoc::AttributoNormale : dwAttributi;
}

// What one slice of the entries met first: each key with its text, in the order met.
using ListaTrovati = std::vector<std::pair<std::string_view, std::string_view>>;

// The texts of the distinct keys the entries give, in order of first appearance. Large archives
// are read in slices on several threads, each listing what it meets first (cerca); the lists are
// then joined in order, keeping each key's first text. Keys and texts are views into the stored
// names, which outlive the call.
template <class Cerca>
QStringList PrimeApparizioni(const zip::Archive& archivio, Cerca cerca)
{
    const auto nVoci = static_cast<std::size_t>(archivio.entryCount());
    // One list per slice, sized before the threads start: each thread fills only its own list, so
    // no lock is needed. The search must therefore only read the archive and keep no state shared
    // between slices.
    std::vector<ListaTrovati> aPerTratto(zip::sliceCount(nVoci, 8192));
    zip::forEachSlice(nVoci, 8192, [&](std::size_t nTratto, std::size_t nInizio, std::size_t nFine) {
        cerca(archivio, nInizio, nFine, aPerTratto[nTratto]);
    });
    QStringList aTesti;
    std::unordered_set<std::string_view> visti;
    for (const ListaTrovati& aTrovati : aPerTratto) {
        for (const auto& [chiave, testo] : aTrovati) {
            // Slices are joined in entry order, so the first insertion is the first appearance in
            // the whole archive. If slice 0 lists "docs\" and slice 1 lists "docs\" and "img\",
            // the result is "docs\", "img\".
            if (visti.insert(chiave).second)
                aTesti.append(QString::fromUtf8(testo.data(), static_cast<qsizetype>(testo.size())));
        }
    }
    return aTesti;
}

}  // namespace

CKerboDoc::CKerboDoc() = default;

CKerboDoc::~CKerboDoc()
{
    // The result is dropped here, so a caller that must report changes that could not be written
    // has to call Chiudi itself beforehand.
    Chiudi();
}

void CKerboDoc::ImpostaInterazione(IInterazioneOperazione* pInterazione)
{
    m_pInterazione = pInterazione;
}

void CKerboDoc::ImpostaInterazionePredefinita(IInterazioneOperazione* pInterazione)
{
    g_pInterazionePredefinita = pInterazione;
}

IInterazioneOperazione& CKerboDoc::Interazione() const
{
    // Looked up at each call and not stored, so a default installed after the document was created
    // still takes effect. The document's own front end wins over the installed one.
    if (m_pInterazione)
        return *m_pInterazione;
    return g_pInterazionePredefinita ? *g_pInterazionePredefinita : CInterazioneSenzaFinestre::Predefinita();
}

void CKerboDoc::ImpostaVolumi(std::shared_ptr<zip::VolumeProvider> pVolumi)
{
    // Volumes can be set before the first open, so the library object may have to be created here.
    if (!m_pZip)
        m_pZip = NuovoArchivioZip();
    m_pZip->setVolumeProvider(std::move(pVolumi));
    // ApriZip removes the volume provider only while this path is set. Clearing it keeps the
    // provider just given in place for the next open of a file on the hard disk.
    m_strPercorsoFloppy.clear();
}

std::unique_ptr<zip::Archive> CKerboDoc::NuovoArchivioZip()
{
    auto pZip = std::make_unique<zip::Archive>();
    // The prompt for each disk of a multi-disk archive, through this document's front end.
    pZip->setDiskChangeCallback(
        [this](int nDisco, zip::DiskRequest richiesta) { return Interazione().CambioDisco(nDisco, richiesta); });
    return pZip;
}

bool CKerboDoc::PercorsoSuFloppy(const QString& strPercorso)
{
    return strPercorso.contains(QStringLiteral("A:\\")) || strPercorso.contains(QStringLiteral("a:\\"));
}

void CKerboDoc::ImpostaCodificaNomi(zip::NameEncoding codifica)
{
    m_codificaNomi = codifica;
    if (m_pZip)
        m_pZip->setNameEncoding(codifica);
}

zip::NameEncoding CKerboDoc::CodificaNomiInUso() const
{
    return m_pZip ? m_pZip->nameEncodingInUse() : zip::NameEncoding::automatic;
}

int CKerboDoc::ApriZip(const QString& strPercorso, zip::OpenMode modo, std::uint64_t nDimensioneVolume)
{
    if (!m_pZip)
        m_pZip = NuovoArchivioZip();
    // The encoding is chosen and handed over before the open, so that the names are read with it
    // from the start.
    m_codificaNomi = CCodificaNomi::Per(strPercorso);
    m_pZip->setNameEncoding(m_codificaNomi);
    // This and m_bNonScrivibile are cleared before SolaLettura is asked below, since it looks at
    // both: a value left from an earlier archive would force this one to read-only.
    m_bRecuperato = false;
    if (platform::FloppyPath::isOnFloppy(strPercorso))
        return ApriSuFloppy(strPercorso, modo, nDimensioneVolume);
    // The drive's volumes belong to the archive that was on it.
    if (!m_strPercorsoFloppy.isEmpty()) {
        m_pZip->setVolumeProvider(nullptr);
        m_strPercorsoFloppy.clear();
    }
    m_bNonScrivibile = false;
    if (modo == zip::OpenMode::create || modo == zip::OpenMode::createSpanned) {
        m_dwAttributi = 0;
    } else {
        // The file's mode is the person's: one they made read-only is read as it lies and takes
        // no change, as another user's archive, a read-only mount or a CD. Opening never makes
        // it writable.
        m_dwAttributi = LeggiAttributi(strPercorso);
        // Catches what the owner's write bit does not show: another user's file with mode 0644 has
        // that bit set, yet access fails for this user. A missing file is not counted as
        // unwritable. errno is read only after access has failed, when it is meaningful.
        m_bNonScrivibile = ::access(QFile::encodeName(strPercorso).constData(), W_OK) != 0 && errno != ENOENT;
        if (SolaLettura())
            modo = zip::OpenMode::readOnly;
    }
    m_nCausaApertura = 0;
    try {
        m_pZip->open(Utf8(strPercorso), modo, nDimensioneVolume);
        return Aperto;
    } catch (const zip::CZipException& e) {
        m_nCausaApertura = e.cause();
        return e.cause() == zip::centralDirNotFound ? DirectoryNonTrovata : Fallito;
    } catch (const std::exception&) {
        m_nCausaApertura = zip::generic;
        return Fallito;
    }
}

QString CKerboDoc::CopiaDalFloppy(zip::Archive& zip, const QString& strPercorso)
{
    auto pVolumi = std::make_shared<platform::FloppyVolumeProvider>(platform::FloppyDrive::current(), strPercorso);
    zip.setVolumeProvider(pVolumi);
    return pVolumi->fetchCurrent();
}

int CKerboDoc::ApriSuFloppy(const QString& strPercorso, zip::OpenMode modo, std::uint64_t nDimensioneVolume)
{
    // Set before anything can fail, so that even after a failed open the next ApriZip for a hard
    // disk path knows it has to take the drive's volumes away.
    m_strPercorsoFloppy = strPercorso;
    m_nCausaApertura = 0;
    try {
        if (modo == zip::OpenMode::create || modo == zip::OpenMode::createSpanned) {
            m_pZip->setVolumeProvider(
                std::make_shared<platform::FloppyVolumeProvider>(platform::FloppyDrive::current(), strPercorso));
            m_dwAttributi = 0;
            m_pZip->open(Utf8(strPercorso), zip::OpenMode::createSpanned, nDimensioneVolume);
            return Aperto;
        }
        const QString strCopia = CopiaDalFloppy(*m_pZip, strPercorso);
        if (strCopia.isEmpty())
            return Fallito;
        // Changes would reach only the copy, never the floppy: the archive is read as it lies.
        m_dwAttributi = AttributoSolaLettura;
        m_pZip->open(QFile::encodeName(strCopia).toStdString(), zip::OpenMode::readOnly, 0);
        return Aperto;
    } catch (const zip::CZipException& e) {
        m_nCausaApertura = e.cause();
        return e.cause() == zip::centralDirNotFound ? DirectoryNonTrovata : Fallito;
    } catch (const std::exception&) {
        m_nCausaApertura = zip::generic;
        return Fallito;
    }
}

void CKerboDoc::LasciaZip()
{
    if (m_pZip)
        m_pZip->close(true);
}

// Meant to follow a successful open: it marks the document open without asking the library.
void CKerboDoc::Attacca(const QString& strPercorso)
{
    m_strPercorso = strPercorso;
    m_strTitolo = strPercorso;
    m_bZipAperto = true;
    m_bSuFloppy = PercorsoSuFloppy(strPercorso);
}

// Keeps the library object and leaves m_bZipAperto as it is, so that Riapri can open the file
// again with the same object. With no archive there is nothing to lose and the result is true.
bool CKerboDoc::ChiudiZip(bool bDopoErrore)
{
    bool bChiuso = true;
    if (m_pZip) {
        try {
            m_pZip->close(bDopoErrore);
        } catch (const std::exception&) {
            bChiuso = false;
        }
    }
    return bChiuso;
}

bool CKerboDoc::Riapri()
{
    // A damaged archive opens only the way it was opened before.
    if (m_bRecuperato) {
        m_bZipAperto = ApriRecuperando(m_strPercorso) == EsitoRecupero::Riuscito;
        return m_bZipAperto;
    }
    m_bZipAperto = ApriZip(m_strPercorso, zip::OpenMode::readWrite, 0) == Aperto;
    return m_bZipAperto;
}

void CKerboDoc::CambiaPercorso(const QString& strNuovo)
{
    CContestoApplicazione& contesto = CContestoApplicazione::Corrente();
    // The old path leaves the list before m_strPercorso is overwritten, as it is the key for the
    // removal. Documents without a window are not entered in the list here.
    if (m_pFinestra && !m_strPercorso.isEmpty())
        contesto.RimuoviFileAperto(m_strPercorso);
    m_strPercorso = strNuovo;
    m_strTitolo = strNuovo;
    if (m_pFinestra)
        contesto.AggiungiFileAperto(strNuovo, m_pFinestra);
}

void CKerboDoc::AbbandonaDopoErrore()
{
    // Only the entry is closed, not the archive: the library may still hold the file open while
    // the document is marked failed. A second failure is swallowed, because the first is the one
    // to report.
    if (ZipAncoraAperto()) {
        try {
            m_pZip->closeEntryAfterFailure();
        } catch (const std::exception&) {
        }
    }
    m_bZipAperto = false;
}

bool CKerboDoc::ZipAncoraAperto() const
{
    return m_pZip && m_pZip->isOpen();
}

bool CKerboDoc::Chiudi()
{
    bool bChiuso = true;
    if (m_pZip) {
        // Either state is enough to close: after AbbandonaDopoErrore the document's mark is false
        // although the library may still have the archive open.
        if (m_bZipAperto || ZipAncoraAperto())
            bChiuso = ChiudiZip(false);
        m_pZip.reset();
    }
    m_bZipAperto = false;
    if (!m_strPercorso.isEmpty() && m_pFinestra)
        CContestoApplicazione::Corrente().RimuoviFileAperto(m_strPercorso);
    // With the window and the library object gone, a second call, such as the destructor's after
    // an explicit close, does nothing and returns true.
    m_pFinestra = nullptr;
    return bChiuso;
}

void CKerboDoc::CalcolaTotali(bool bAzzera)
{
    // A document not marked open keeps the totals of its last count, even when asked to reset
    // them.
    if (!m_bZipAperto)
        return;
    m_nTotaleOriginale = 0;
    m_nTotaleCompresso = 0;
    m_nFileNelloZip = 0;
    if (bAzzera || !m_pZip)
        return;
    const int nFile = m_pZip->entryCount();
    for (int i = 0; i < nFile; ++i) {
        if (const zip::EntryInfo* pInfo = m_pZip->entry(i)) {
            m_nTotaleCompresso += pInfo->compressedSize;
            m_nTotaleOriginale += pInfo->uncompressedSize;
            // Folder entries add their sizes but not to the file count: "docs\" with two files of
            // 100 and 50 bytes gives an original total of 150 and a count of 2.
            m_nFileNelloZip += pInfo->isDirectory() ? 0 : 1;
        }
    }
}

int CKerboDoc::NumeroFile() const
{
    return m_pZip && m_pZip->isOpen() ? m_pZip->entryCount() : 0;
}

const zip::EntryInfo* CKerboDoc::Voce(int nIndice) const
{
    return m_pZip && m_pZip->isOpen() ? m_pZip->entry(nIndice) : nullptr;
}

QString CKerboDoc::NomeVoce(int nIndice) const
{
    const zip::EntryInfo* pInfo = Voce(nIndice);
    return pInfo ? Testo(pInfo->name) : QString();
}

bool CKerboDoc::IsCartella(int nIndice) const
{
    const zip::EntryInfo* pInfo = Voce(nIndice);
    return pInfo && pInfo->isDirectory();
}

// The folder must end in a backslash: "docs" would also match "docs2\a.txt". With "docs\" the
// folder's own entry and everything deeper are included, and an empty string matches every entry.
// The comparison respects letter case.
QList<int> CKerboDoc::VociSotto(const QString& strCartella) const
{
    QList<int> aIndici;
    const std::string strPrefisso = Utf8(strCartella);
    // Zero without an open archive, so the loop never reaches a null m_pZip.
    const int nFile = NumeroFile();
    for (int i = 0; i < nFile; ++i)
        if (const zip::EntryInfo* pInfo = m_pZip->entry(i); pInfo && pInfo->name.starts_with(strPrefisso))
            aIndici.append(i);
    return aIndici;
}

void CKerboDoc::ImpostaCartellaCorrente(const QString& strCartella, const QStringList& aSottoCartelle)
{
    m_strCartellaCorrente = strCartella;
    m_aSottoCartelle = aSottoCartelle;
    // The count is kept apart from the list because AzzeraSottoCartelle clears the count alone;
    // CostruisciRighe passes both on.
    m_nSottoCartelle = static_cast<int>(aSottoCartelle.size());
}

zip::MultiDisk CKerboDoc::ModoDischi() const
{
    return m_pZip ? m_pZip->multiDiskMode() : zip::MultiDisk::none;
}

bool CKerboDoc::SuPiuDischi() const
{
    return m_pZip && m_pZip->readsSet();
}

bool CKerboDoc::InCartella(const QString& strNome, const QString& strCartella) const
{
    // "-1" stands for the current folder, since an empty string already means the root.
    const QString& strIn = strCartella == QStringLiteral("-1") ? m_strCartellaCorrente : strCartella;
    if (strIn.isEmpty())
        return !strNome.contains(QLatin1Char('\\'));
    // Only direct members count: for "docs\", the name "docs\a.txt" leaves "a.txt" and belongs,
    // while "docs\img\b.png" leaves "img\b.png" and does not.
    return strNome.startsWith(strIn) && !QStringView(strNome).mid(strIn.size()).contains(QLatin1Char('\\'));
}

QString CKerboDoc::NomeBase(const QString& strNome, bool bTogli) const
{
    // Cuts by length alone, without checking that the name begins with the current folder, so the
    // caller must pass a name from below it.
    const QStringView resto = bTogli ? QStringView(strNome).mid(m_strCartellaCorrente.size()) : QStringView(strNome);
    // Without a backslash lastIndexOf gives -1 and the whole text is kept. A folder name such as
    // "docs\" ends in one and gives an empty string.
    return resto.mid(resto.lastIndexOf(QLatin1Char('\\')) + 1).toString();
}

QString CKerboDoc::PercorsoZip() const
{
    if (!m_pZip)
        return {};
    // For an archive on the floppy the library may be holding a local copy, whose path would mean
    // nothing to the person.
    return m_strPercorsoFloppy.isEmpty() ? Testo(m_pZip->archivePath()) : m_strPercorsoFloppy;
}

// ImpostaPassword only stores the text in the document; the library learns of it, and of the
// chosen encryption, here.
bool CKerboDoc::ApplicaPassword()
{
    if (!m_pZip)
        return false;
    m_pZip->setEncryption(CCifratura::Scelta());
    return m_pZip->setPassword(Utf8(m_strPassword));
}

QStringList CKerboDoc::Cartelle() const
{
    if (!m_pZip || !m_pZip->isOpen())
        return {};
    // Worked on the stored UTF-8 names: "\\" never occurs inside a multi-byte sequence, and a
    // folder seen whole has had all its prefixes added already.
    return PrimeApparizioni(
        *m_pZip, [](const zip::Archive& archivio, std::size_t nInizio, std::size_t nFine, ListaTrovati& aTrovati) {
            std::unordered_set<std::string_view> visti;
            std::string_view precedente;
            for (std::size_t i = nInizio; i < nFine; ++i) {
                const zip::EntryInfo* pInfo = archivio.entry(static_cast<int>(i));
                if (!pInfo || pInfo->namesFolderItself())
                    continue;
                const std::string_view nome(pInfo->name);
                // A folder entry names its own folder, so a folder the archive holds empty shows too.
                const bool bCartella = pInfo->isDirectory() && nome.ends_with('\\');
                // Position of the backslash that ends the folder: 8 both for the file
                // "docs\img\b.png" and for the folder entry "docs\img\". A file in the root has
                // none and is skipped.
                const std::size_t nUltimo = bCartella ? nome.size() - 1 : nome.rfind('\\');
                if (nUltimo == std::string_view::npos)
                    continue;
                const std::string_view cartella = nome.substr(0, nUltimo + 1);
                // Entries of one folder usually follow each other.
                if (cartella == precedente || visti.count(cartella) > 0)
                    continue;
                precedente = cartella;
                // Adds each level from the outside in, so a parent comes before its children:
                // "docs\img\b.png" stops at positions 4 and 8 and gives "docs\", then "docs\img\".
                for (std::size_t n = nome.find('\\'); n != std::string_view::npos && n <= nUltimo;
                     n = nome.find('\\', n + 1)) {
                    if (visti.insert(nome.substr(0, n + 1)).second)
                        aTrovati.emplace_back(nome.substr(0, n + 1), nome.substr(0, n + 1));
                }
            }
        });
}

QStringList CKerboDoc::NomiPerModello() const
{
    if (!m_pZip || !m_pZip->isOpen())
        return {};
    return PrimeApparizioni(
        *m_pZip, [](const zip::Archive& archivio, std::size_t nInizio, std::size_t nFine, ListaTrovati& aTrovati) {
            std::unordered_set<std::string_view> visti;
            for (std::size_t i = nInizio; i < nFine; ++i) {
                const zip::EntryInfo* pInfo = archivio.entry(static_cast<int>(i));
                // The insertion comes last in the condition, so that a folder entry never claims a
                // pattern that a later file should represent.
                if (pInfo && !pInfo->isDirectory() && visti.insert(CTipiFile::Modello(pInfo->name)).second)
                    aTrovati.emplace_back(CTipiFile::Modello(pInfo->name), pInfo->name);
            }
        });
}

CRigheLista CKerboDoc::CostruisciRighe(bool bModoAlbero) const
{
    if (!m_pZip || !m_pZip->isOpen())
        return {};
    // Created at the first call and shared by all documents from then on.
    static CTipiFile tipi;
    CCostruttoreRighe costruttore(tipi);
    if (bModoAlbero)
        return costruttore.Albero(*m_pZip, m_strCartellaCorrente, m_aSottoCartelle, m_nSottoCartelle);
    return costruttore.Piatte(*m_pZip);
}
