// The archive list's drag and drop and clipboard: rows dragged or copied out as files, files
// dropped or pasted in.

#include "CKerboView.h"

#include "CDatiFile.h"
#include "CKerboDoc.h"
#include "COperazioneInCorso.h"
#include "CPreparaDati.h"
#include "CRiceviFile.h"
#include "IdComandi.h"

#include <QClipboard>
#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>
#include <QListView>
#include <QMimeData>
#include <QTimer>
#include <QTreeView>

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
    pTrascinamento->setMimeData(CDatiFile::Crea(dati.Percorsi(), false));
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
        QGuiApplication::clipboard()->setMimeData(CDatiFile::Crea(dati.Percorsi(), true));
    return true;
}

void CKerboView::Taglia()
{
    // The delete asks first; answering No keeps the entries and what the clipboard holds.
    if (Copia())
        EseguiComando(IdComandi::Elimina);
}

void CKerboView::Incolla()
{
    // A cut in the file manager is pasted as a copy: the files stay where they are.
    const QStringList aPercorsi = CDatiFile::Percorsi(QGuiApplication::clipboard()->mimeData());
    if (aPercorsi.isEmpty())
        return;
    m_bIncolla = true;
    RiceviFile(aPercorsi, AccettaFile());
    m_bIncolla = false;
}

void CKerboView::RiceviFile(const QStringList& aPercorsi, bool bAccettati)
{
    CRiceviFile(m_doc, *this).Esegui(aPercorsi, bAccettati);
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
