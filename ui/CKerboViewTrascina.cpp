// The archive list's drag and drop and clipboard: rows dragged or copied out as files, files
// dropped or pasted in.

#include "CKerboView.h"

#include "CComandiArchivio.h"
#include "CDatiFile.h"
#include "CKerboDoc.h"
#include "COperazioneInCorso.h"
#include "CPreparaDati.h"
#include "CRiceviFile.h"
#include "CTaglioInSospeso.h"
#include "CVistaDettagli.h"
#include "IdComandi.h"
#include "PrivateRuntime.h"
#include "ScratchFolder.h"
#include "Testi.h"
#include "UiService.h"

#include <QClipboard>
#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>
#include <QListView>
#include <QMimeData>
#include <QTimer>

namespace {

// While an operation runs the receipt waits; about as often as the window repaints.
constexpr int ritardoOccupato = 100;

}  // namespace

void CKerboView::ImpostaTrascinabili()
{
    // A change of view type resets what the icon view drags and takes.
    for (QAbstractItemView* pVista :
         {static_cast<QAbstractItemView*>(m_pIcone), static_cast<QAbstractItemView*>(m_pDettagli)}) {
        pVista->setDragEnabled(true);
        pVista->setAcceptDrops(true);
        pVista->viewport()->setAcceptDrops(true);
        pVista->setDropIndicatorShown(false);
    }
}

bool CKerboView::OffreFile(const QMimeData* pDati)
{
    return !COperazioneInCorso::Attiva() && CDatiFile::HaFile(pDati);
}

bool CKerboView::EventoTrascinamento(QEvent* pEvento)
{
    switch (pEvento->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* pTrascinamento = static_cast<QDragMoveEvent*>(pEvento);
        // The files are looked at once: asking another program for them at every move is slow.
        if (pEvento->type() == QEvent::DragEnter)
            m_bOffertaFile = OffreFile(pTrascinamento->mimeData());
        // A drag from this list takes nothing here: the "no" cursor of the window shows.
        if (m_bOffertaFile && !m_bTrascinaDaQui && !COperazioneInCorso::Attiva()) {
            pTrascinamento->setDropAction(Qt::CopyAction);
            pTrascinamento->accept();
        } else {
            pTrascinamento->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* pRilascio = static_cast<QDropEvent*>(pEvento);
        const QStringList aPercorsi = CDatiFile::Percorsi(pRilascio->mimeData());
        if (aPercorsi.isEmpty() || COperazioneInCorso::Attiva()) {
            pRilascio->ignore();
            return true;
        }
        // Copied, never moved: the files dropped stay where they are.
        pRilascio->setDropAction(Qt::CopyAction);
        pRilascio->accept();
        RiceviDopo(aPercorsi);
        return true;
    }
    case QEvent::DragLeave:
        return true;
    default:
        return false;
    }
}

void CKerboView::Trascina(const QList<CElementoLista>& aRighe, const QString& strNodo)
{
    if (!ArchivioAperto() || m_bTrascinaDaQui || COperazioneInCorso::Attiva())
        return;
    CPreparaDati dati(m_doc);
    if (!dati.Prepara(aRighe, strNodo) || dati.Percorsi().isEmpty())
        return;
    auto* pTrascinamento = new QDrag(this);
    pTrascinamento->setMimeData(CDatiFile::Crea(dati.Percorsi(), CDatiFile::Appunti::No));
    const QString strTipo = strNodo.isEmpty() ? aRighe.first().m_strTipo : QStringLiteral("Cartella di File");
    pTrascinamento->setPixmap(m_aImmagini.value(m_mapTipi.value(strTipo)).pixmap(32, 32));
    m_bTrascinaDaQui = true;
    // The drag object is the platform's from here: it serves the data until the target has read
    // it, which may be after the loop. Whatever the target did, the archive is as it was, and
    // the extracted files stay until the program ends.
    m_eseguiTrascinamento(*pTrascinamento);
    m_bTrascinaDaQui = false;
}

bool CKerboView::Copia()
{
    if (!ArchivioAperto() || COperazioneInCorso::Attiva())
        return false;
    CPreparaDati dati(m_doc);
    if (!dati.Prepara(RigheSelezionate(), {}, true))
        return false;
    // Nothing to copy leaves the clipboard as it was.
    if (!dati.Percorsi().isEmpty())
        QGuiApplication::clipboard()->setMimeData(CDatiFile::Crea(dati.Percorsi(), CDatiFile::Appunti::Copia));
    return true;
}

void CKerboView::Taglia()
{
    if (!ArchivioAperto() || COperazioneInCorso::Attiva())
        return;
    // Asked first: answering No keeps the entries and what the clipboard holds.
    CComandiArchivio::Taglio taglio;
    if (!CComandiArchivio(m_doc, *this).ChiediTaglio(taglio))
        return;
    // A folder no other Kerbo empties: a file gone from it is a file pasted.
    std::unique_ptr<platform::ScratchFolder> pCartella =
        platform::PrivateRuntime::newOwnScratchFolder(QStringLiteral("taglio"));
    if (!pCartella) {
        platform::UiService::current().messageBox(platform::MessageIcon::Error,
                                                  Testo::Stringa(Testo::TitoloNonAccessibili),
                                                  Testo::Stringa(Testo::FileNonAccessibili));
        return;
    }
    CPreparaDati dati(m_doc);
    dati.PerTaglio(pCartella->path());
    if (!dati.Prepara(RigheSelezionate(), {}, true) || dati.Percorsi().isEmpty())
        return;
    // The earlier cut of this list looks a last time whether its files went.
    if (m_pTaglio)
        m_pTaglio->Controlla();
    m_pTaglio = std::make_unique<CTaglioInSospeso>(m_doc, *this, std::move(pCartella), taglio, dati.Percorsi());
    QGuiApplication::clipboard()->setMimeData(CDatiFile::Crea(dati.Percorsi(), CDatiFile::Appunti::Taglio));
}

void CKerboView::Incolla()
{
    // A cut in the file manager is pasted as a copy: the files stay where they are. A cut in
    // Kerbo is done once the paste took it.
    QClipboard* pAppunti = QGuiApplication::clipboard();
    const QStringList aPercorsi = CDatiFile::Percorsi(pAppunti->mimeData());
    if (aPercorsi.isEmpty())
        return;
    m_bIncolla = true;
    const bool bPresi = RiceviFile(aPercorsi, AccettaFile());
    m_bIncolla = false;
    CTaglioInSospeso* pTaglio = bPresi ? CTaglioInSospeso::DeiFile(aPercorsi) : nullptr;
    if (!pTaglio)
        return;
    pTaglio->Incollato();
    // Like a file manager after a cut and a paste: nothing is left to paste twice.
    if (CDatiFile::Percorsi(pAppunti->mimeData()) == aPercorsi)
        pAppunti->clear();
}

bool CKerboView::RiceviFile(const QStringList& aPercorsi, bool bAccettati)
{
    return CRiceviFile(m_doc, *this).Esegui(aPercorsi, bAccettati);
}

void CKerboView::RiceviDopo(const QStringList& aPercorsi)
{
    RiceviQuando(aPercorsi, AccettaFile(), 0);
}

void CKerboView::RiceviQuando(const QStringList& aPercorsi, bool bAccettati, int nRitardo)
{
    QTimer::singleShot(nRitardo, this, [this, aPercorsi, bAccettati] {
        if (COperazioneInCorso::Attiva())
            RiceviQuando(aPercorsi, bAccettati, ritardoOccupato);
        else
            RiceviFile(aPercorsi, bAccettati);
    });
}
