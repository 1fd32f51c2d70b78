#include "CKerboDoc.h"

#include "Archive.h"
#include "CCifratura.h"
#include "CContestoApplicazione.h"
#include "CCostruttoreRighe.h"
#include "CTipiFile.h"
#include "CZipException.h"
#include "FileFilter.h"
#include "FloppyDrive.h"
#include "IFinestraArchivio.h"
#include "ParallelSlices.h"
#include "StringTable.h"
#include "UiService.h"

#include <QFile>
#include <QFileInfo>

#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

std::string Utf8(const QString& strTesto)
{
    return strTesto.toStdString();
}

QString Testo(const std::string& strTesto)
{
    return QString::fromStdString(strTesto);
}

QString Stringa(int nNumero)
{
    return StringTable::kerbo().text(nNumero);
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

void ScriviAttributi(const QString& strPercorso, std::uint32_t dwAttributi)
{
    QFile::Permissions permessi = QFile::permissions(strPercorso);
    if (permessi == QFile::Permissions())
        return;
    if (dwAttributi & CKerboDoc::AttributoSolaLettura)
        permessi &= ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther);
    else
        permessi |= QFile::WriteOwner | QFile::WriteUser;
    QFile::setPermissions(strPercorso, permessi);
}

// The prompt for each disk of a multi-disk archive.
bool CambioDisco(int nDisco, int nCodice)
{
    QString strTesto;
    switch (nCodice) {
    case -2:
        strTesto = Stringa(61303);
        break;
    case -3:
        strTesto = Stringa(61305);
        break;
    case -4:
        strTesto = Stringa(61306);
        break;
    default:
        strTesto = Stringa(61272) + QString::number(nDisco);
        break;
    }
    return platform::UiService::current().diskChangePrompt(CContestoApplicazione::Didascalia(), strTesto,
                                                           platform::FloppyDrive::current().imageInserter());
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
    std::vector<ListaTrovati> aPerTratto(zip::sliceCount(nVoci, 8192));
    zip::forEachSlice(nVoci, 8192, [&](std::size_t nTratto, std::size_t nInizio, std::size_t nFine) {
        cerca(archivio, nInizio, nFine, aPerTratto[nTratto]);
    });
    QStringList aTesti;
    std::unordered_set<std::string_view> visti;
    for (const ListaTrovati& aTrovati : aPerTratto) {
        for (const auto& [chiave, testo] : aTrovati) {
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
    Chiudi();
}

std::unique_ptr<zip::Archive> CKerboDoc::NuovoArchivioZip()
{
    auto pZip = std::make_unique<zip::Archive>();
    pZip->setDiskChangeCallback(&CambioDisco);
    return pZip;
}

bool CKerboDoc::PercorsoSuFloppy(const QString& strPercorso)
{
    return strPercorso.contains(QStringLiteral("A:\\")) || strPercorso.contains(QStringLiteral("a:\\"));
}

int CKerboDoc::ApriZip(const QString& strPercorso, int nModo, std::uint64_t nDimensioneVolume)
{
    if (!m_pZip)
        m_pZip = NuovoArchivioZip();
    if (nModo == 2 || nModo == 3) {
        m_dwAttributi = 0;
    } else {
        LeggiAttributi(strPercorso);
        ScriviAttributi(strPercorso, AttributoNormale);
        m_dwAttributi = LeggiAttributi(strPercorso);
        if (SolaLettura())
            nModo = 1;
    }
    try {
        m_pZip->open(Utf8(strPercorso), nModo, nDimensioneVolume);
        return Aperto;
    } catch (const zip::CZipException& e) {
        return e.cause() == zip::centralDirNotFound ? DirectoryNonTrovata : Fallito;
    } catch (const std::exception&) {
        return Fallito;
    }
}

void CKerboDoc::ChiudiZip(bool bDopoErrore)
{
    if (m_pZip) {
        try {
            m_pZip->close(bDopoErrore);
        } catch (const std::exception&) {
            platform::UiService::current().messageBox(platform::MessageIcon::Error,
                                                      CContestoApplicazione::Didascalia(), Stringa(61225));
        }
    }
    // A document that never attached a file has no attributes to give back.
    if (!m_strPercorso.isEmpty() && m_dwAttributi != 0)
        ScriviAttributi(m_strPercorso, m_dwAttributi);
}

bool CKerboDoc::ZipAncoraAperto() const
{
    return m_pZip && m_pZip->isOpen();
}

void CKerboDoc::Chiudi()
{
    if (m_pZip) {
        if (m_bZipAperto || ZipAncoraAperto())
            ChiudiZip(false);
        m_pZip.reset();
    }
    m_bZipAperto = false;
    if (!m_strPercorso.isEmpty() && m_pFinestra)
        CContestoApplicazione::Corrente().RimuoviFileAperto(m_strPercorso);
    m_pFinestra = nullptr;
}

void CKerboDoc::CalcolaTotali(bool bAzzera)
{
    if (!m_bZipAperto)
        return;
    m_nTotaleOriginale = 0;
    m_nTotaleCompresso = 0;
    if (bAzzera || !m_pZip)
        return;
    const int nFile = m_pZip->entryCount();
    for (int i = 0; i < nFile; ++i) {
        if (const zip::EntryInfo* pInfo = m_pZip->entry(i)) {
            m_nTotaleCompresso += pInfo->compressedSize;
            m_nTotaleOriginale += pInfo->uncompressedSize;
        }
    }
}

int CKerboDoc::NumeroFile() const
{
    return m_pZip && m_pZip->isOpen() ? m_pZip->entryCount() : 0;
}

bool CKerboDoc::IsCartella(int nIndice) const
{
    return m_pZip && m_pZip->isDirectory(nIndice);
}

int CKerboDoc::ModoDischi() const
{
    return m_pZip ? m_pZip->multiDiskMode() : 0;
}

bool CKerboDoc::InCartella(const QString& strNome, const QString& strCartella) const
{
    const QString& strIn = strCartella == QStringLiteral("-1") ? m_strCartellaCorrente : strCartella;
    if (strIn.isEmpty())
        return !strNome.contains(QLatin1Char('\\'));
    return strNome.startsWith(strIn) && !QStringView(strNome).mid(strIn.size()).contains(QLatin1Char('\\'));
}

QString CKerboDoc::NomeBase(const QString& strNome, bool bTogli) const
{
    const QStringView resto = bTogli ? QStringView(strNome).mid(m_strCartellaCorrente.size()) : QStringView(strNome);
    return resto.mid(resto.lastIndexOf(QLatin1Char('\\')) + 1).toString();
}

QString CKerboDoc::PercorsoZip() const
{
    return m_pZip ? Testo(m_pZip->archivePath()) : QString();
}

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
    return PrimeApparizioni(*m_pZip, [](const zip::Archive& archivio, std::size_t nInizio, std::size_t nFine,
                                        ListaTrovati& aTrovati) {
        std::unordered_set<std::string_view> visti;
        std::string_view precedente;
        for (std::size_t i = nInizio; i < nFine; ++i) {
            const zip::EntryInfo* pInfo = archivio.entry(static_cast<int>(i));
            if (!pInfo || pInfo->isDirectory())
                continue;
            const std::string_view nome(pInfo->name);
            const std::size_t nUltimo = nome.rfind('\\');
            if (nUltimo == std::string_view::npos)
                continue;
            const std::string_view cartella = nome.substr(0, nUltimo + 1);
            // Entries of one folder usually follow each other.
            if (cartella == precedente || visti.count(cartella) > 0)
                continue;
            precedente = cartella;
            for (std::size_t n = nome.find('\\'); n != std::string_view::npos && n <= nUltimo; n = nome.find('\\', n + 1)) {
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
    return PrimeApparizioni(*m_pZip, [](const zip::Archive& archivio, std::size_t nInizio, std::size_t nFine,
                                        ListaTrovati& aTrovati) {
        std::unordered_set<std::string_view> visti;
        for (std::size_t i = nInizio; i < nFine; ++i) {
            const zip::EntryInfo* pInfo = archivio.entry(static_cast<int>(i));
            if (pInfo && !pInfo->isDirectory() && visti.insert(CTipiFile::Modello(pInfo->name)).second)
                aTrovati.emplace_back(CTipiFile::Modello(pInfo->name), pInfo->name);
        }
    });
}

QList<CElementoLista> CKerboDoc::CostruisciRighe(bool bModoAlbero) const
{
    if (!m_pZip || !m_pZip->isOpen())
        return {};
    static CTipiFile tipi;
    CCostruttoreRighe costruttore(tipi);
    if (bModoAlbero)
        return costruttore.Albero(*m_pZip, m_strCartellaCorrente, m_aSottoCartelle, m_nSottoCartelle);
    return costruttore.Piatte(*m_pZip);
}

bool CKerboDoc::RifiutaSolaLettura() const
{
    if (!SolaLettura())
        return false;
    platform::UiService::current().messageBox(platform::MessageIcon::Warning, Stringa(61322), Stringa(61321));
    return true;
}

CKerboDoc* CKerboDoc::DocumentoInFinestra(IModelloDocumento& modello)
{
    auto pZip = NuovoArchivioZip();
    IFinestraArchivio* pFinestra = nullptr;
    CKerboDoc* pDoc = modello.NuovoDocumento(&pFinestra);
    if (!pDoc || !pFinestra)
        return nullptr;
    pFinestra->Mostra();
    modello.ImpostaSettimoOrdinamento(pFinestra->LayoutEsplora());
    pDoc->m_pZip = std::move(pZip);
    pDoc->m_pFinestra = pFinestra;
    return pDoc;
}

bool CKerboDoc::ApriArchivio(const QString& strPercorso, IModelloDocumento& modello)
{
    CContestoApplicazione& contesto = CContestoApplicazione::Corrente();
    if (IFinestraArchivio* pAperta = contesto.FinestraAperta(strPercorso)) {
        pAperta->Attiva();
        return true;
    }

    CKerboDoc* pDoc = DocumentoInFinestra(modello);
    if (!pDoc)
        return false;
    IFinestraArchivio* pFinestra = pDoc->m_pFinestra;

    for (;;) {
        const int nRisultato = pDoc->ApriZip(strPercorso, 0, 0);
        pDoc->m_bZipAperto = true;
        if (nRisultato == Aperto)
            break;
        auto& ui = platform::UiService::current();
        if (nRisultato == DirectoryNonTrovata &&
            ui.messageBox(platform::MessageIcon::Error, CContestoApplicazione::Didascalia(), Stringa(61223),
                          platform::MessageButtons::YesNo) == platform::Answer::Yes) {
            pDoc->m_pZip->close(true);
            continue;
        }
        ui.messageBox(platform::MessageIcon::Error, CContestoApplicazione::Didascalia(), Stringa(61224));
        pDoc->m_bZipAperto = false;
        pDoc->m_pZip->close(true);
        pDoc->m_pFinestra = nullptr;
        pFinestra->Chiudi();
        return false;
    }

    pDoc->m_strPercorso = strPercorso;
    contesto.AggiungiFileRecente(strPercorso);
    pDoc->m_strTitolo = strPercorso;
    pFinestra->ImpostaTitolo(strPercorso);
    pDoc->CalcolaTotali(false);
    pDoc->m_bProgresso = true;
    pDoc->m_bSuFloppy = PercorsoSuFloppy(strPercorso);
    modello.ScambiaVoceFloppy(pDoc->m_bSuFloppy);
    contesto.AggiungiFileAperto(strPercorso, pFinestra);
    pFinestra->AggiornamentoIniziale();
    return true;
}

bool CKerboDoc::NuovoArchivio(IModelloDocumento& modello)
{
    CContestoApplicazione& contesto = CContestoApplicazione::Corrente();
    platform::FileDialogRequest richiesta;
    richiesta.kind = platform::FileDialogRequest::Kind::SaveFile;
    richiesta.filter = platform::qtFileFilter(QStringLiteral("File Kerbo (*.zip)|*.zip|Tutti i Files(*.*)|*.*||"));
    richiesta.defaultSuffix = QStringLiteral("zip");
    richiesta.confirmOverwrite = true;
    richiesta.directory = contesto.m_strDirNuovo;
    const platform::FileDialogResult scelta = platform::UiService::current().fileDialog(richiesta);
    if (!scelta.accepted || scelta.paths.isEmpty())
        return false;
    const QString strPercorso = scelta.paths.first();
    contesto.m_strDirNuovo = QFileInfo(strPercorso).absolutePath();

    const int nModo = PercorsoSuFloppy(strPercorso) ? 3 : 2;
    CKerboDoc* pDoc = DocumentoInFinestra(modello);
    if (!pDoc)
        return false;
    IFinestraArchivio* pFinestra = pDoc->m_pFinestra;
    if (pDoc->ApriZip(strPercorso, nModo, 0) != Aperto) {
        platform::UiService::current().messageBox(platform::MessageIcon::Error,
                                                  CContestoApplicazione::Didascalia(), Stringa(61324));
        pDoc->m_pFinestra = nullptr;
        pFinestra->Chiudi();
        return false;
    }
    pDoc->m_bZipAperto = true;
    pDoc->m_strPercorso = strPercorso;
    pDoc->m_bSuFloppy = PercorsoSuFloppy(strPercorso);
    pDoc->CalcolaTotali(true);
    pDoc->m_bProgresso = true;
    pDoc->m_strTitolo = strPercorso;
    pFinestra->ImpostaTitolo(strPercorso);
    contesto.AggiungiFileRecente(strPercorso);
    contesto.AggiungiFileAperto(strPercorso, pFinestra);
    pFinestra->AggiornamentoIniziale();
    return true;
}
