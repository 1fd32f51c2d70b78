#include "CTaglioInSospeso.h"

#include "CKerboDoc.h"
#include "CKerboView.h"
#include "COperazioneInCorso.h"
#include "EntryInfo.h"
#include "ScratchFolder.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSet>

#include <algorithm>

namespace {

// A file manager moves a folder file by file: the entries go once the folder has been still
// this long.
constexpr int assestamentoMs = 700;

QList<CTaglioInSospeso*>& Attivi()
{
    static QList<CTaglioInSospeso*> aAttivi;
    return aAttivi;
}

// A link extracted from a link entry counts as there even when it points nowhere.
bool Esiste(const QString& strPercorso)
{
    const QFileInfo info(strPercorso);
    return info.exists() || info.isSymLink();
}

}  // namespace

CTaglioInSospeso::CTaglioInSospeso(CKerboDoc& doc, CKerboView& vista,
                                   std::unique_ptr<platform::ScratchFolder> pCartella,
                                   const CComandiArchivio::Taglio& taglio, const QStringList& aOfferti)
    : m_doc(doc), m_vista(vista), m_pCartella(std::move(pCartella)), m_aCartelle(taglio.aCartelle), m_aOfferti(aOfferti)
{
    const QString strBase = m_pCartella->path() + QLatin1Char('/');
    const int nCorrente = static_cast<int>(m_doc.CartellaCorrente().size());
    for (int nIndice : taglio.aIndici) {
        const zip::EntryInfo* pInfo = m_doc.Voce(nIndice);
        if (!pInfo)
            continue;
        QString strRelativo = m_doc.NomeVoce(nIndice).mid(nCorrente);
        strRelativo.replace(QLatin1Char('\\'), QLatin1Char('/'));
        while (strRelativo.endsWith(QLatin1Char('/')))
            strRelativo.chop(1);
        Voce voce{
            nIndice, pInfo->name, pInfo->crc, pInfo->compressedSize, pInfo->uncompressedSize, strBase + strRelativo};
        // Only what the extraction made can be taken by a paste; anything else stays put.
        if (!strRelativo.isEmpty() && Esiste(voce.strFile))
            m_aVoci.append(voce);
    }
    m_assestamento.setSingleShot(true);
    m_assestamento.setInterval(assestamentoMs);
    connect(&m_assestamento, &QTimer::timeout, this, &CTaglioInSospeso::Controlla);
    // When the program ends its folders go: nothing gone then was pasted.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &CTaglioInSospeso::Ferma);
    Osserva();
    Attivi().append(this);
}

CTaglioInSospeso::~CTaglioInSospeso()
{
    Attivi().removeAll(this);
    Ferma();
    m_pCartella.reset();
}

CTaglioInSospeso* CTaglioInSospeso::DeiFile(const QStringList& aPercorsi)
{
    const QSet<QString> cercati(aPercorsi.cbegin(), aPercorsi.cend());
    for (CTaglioInSospeso* pTaglio : std::as_const(Attivi()))
        if (!pTaglio->Finito() && QSet<QString>(pTaglio->m_aOfferti.cbegin(), pTaglio->m_aOfferti.cend()) == cercati)
            return pTaglio;
    return nullptr;
}

void CTaglioInSospeso::Osserva()
{
    m_pOsservatore = std::make_unique<QFileSystemWatcher>();
    QStringList aCartelle{m_pCartella->path()};
    QDirIterator cartelle(m_pCartella->path(), QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                          QDirIterator::Subdirectories);
    while (cartelle.hasNext())
        aCartelle.append(cartelle.next());
    m_pOsservatore->addPaths(aCartelle);
    connect(m_pOsservatore.get(), &QFileSystemWatcher::directoryChanged, this, [this] { m_assestamento.start(); });
}

void CTaglioInSospeso::Ferma()
{
    m_assestamento.stop();
    m_pOsservatore.reset();
}

void CTaglioInSospeso::Controlla()
{
    if (!m_pOsservatore || Finito())
        return;
    // Another operation is at work on the archive: the entries wait for it.
    if (COperazioneInCorso::Attiva()) {
        m_assestamento.start();
        return;
    }
    QList<Voce> aPresi;
    for (const Voce& voce : std::as_const(m_aVoci))
        if (!Esiste(voce.strFile))
            aPresi.append(voce);
    if (!aPresi.isEmpty())
        Elimina(aPresi);
}

void CTaglioInSospeso::Incollato()
{
    if (!Finito())
        Elimina(m_aVoci);
}

void CTaglioInSospeso::Elimina(const QList<Voce>& aPresi)
{
    CComandiArchivio::Taglio taglio;
    taglio.aCartelle = m_aCartelle;
    QSet<int> presi;
    for (const Voce& voce : aPresi) {
        const int nIndice = IndiceAttuale(voce);
        if (nIndice >= 0 && !presi.contains(nIndice)) {
            presi.insert(nIndice);
            taglio.aIndici.append(nIndice);
        }
    }
    // What was taken is no longer waited for, whether the archive still held it or not.
    QList<Voce> aRestano;
    for (const Voce& voce : std::as_const(m_aVoci)) {
        const bool bPreso = std::any_of(aPresi.cbegin(), aPresi.cend(), [&voce](const Voce& preso) {
            return preso.nIndice == voce.nIndice && preso.strNome == voce.strNome;
        });
        if (!bPreso)
            aRestano.append(voce);
    }
    m_aVoci = aRestano;
    if (Finito())
        Ferma();
    std::sort(taglio.aIndici.begin(), taglio.aIndici.end());
    // The entries still waiting are found again by what they hold, wherever the delete moved them.
    if (!taglio.aIndici.isEmpty())
        CComandiArchivio(m_doc, m_vista).EliminaTagliati(taglio);
}

bool CTaglioInSospeso::Corrisponde(int nIndice, const Voce& voce) const
{
    const zip::EntryInfo* pInfo = m_doc.ZipAperto() ? m_doc.Voce(nIndice) : nullptr;
    return pInfo && pInfo->name == voce.strNome && pInfo->crc == voce.nCrc &&
           pInfo->compressedSize == voce.nCompresso && pInfo->uncompressedSize == voce.nOriginale;
}

int CTaglioInSospeso::IndiceAttuale(const Voce& voce) const
{
    if (Corrisponde(voce.nIndice, voce))
        return voce.nIndice;
    // Moved by a change of the archive since: found again only when exactly one entry matches.
    int nTrovato = -1;
    for (int i = 0; m_doc.ZipAperto() && i < m_doc.NumeroFile(); ++i) {
        if (!Corrisponde(i, voce))
            continue;
        if (nTrovato >= 0)
            return -1;
        nTrovato = i;
    }
    return nTrovato;
}
