/*
 * Shows help pages in a single reusable window. Mostra creates it when needed, loads the page and
 * raises it, and each change of page updates the caption.
 */
#include "CFinestraGuida.h"

#include "CImmaginiKerbo.h"

#include <QPointer>
#include <QUrl>

namespace {

// The window deletes itself on close, and QPointer then turns null, so the next request makes a
// new one instead of using a dead pointer.
QPointer<CFinestraGuida>& Finestra()
{
    static QPointer<CFinestraGuida> pFinestra;
    return pFinestra;
}

}  // namespace

CFinestraGuida::CFinestraGuida()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setOpenExternalLinks(true);
    setWindowIcon(CImmaginiKerbo::Archivio());
    resize(820, 620);
    connect(this, &QTextBrowser::sourceChanged, this, &CFinestraGuida::AggiornaTitolo);
}

CFinestraGuida* CFinestraGuida::Mostra(const QString& strPagina)
{
    QPointer<CFinestraGuida>& pFinestra = Finestra();
    if (!pFinestra)
        pFinestra = new CFinestraGuida;
    pFinestra->setSource(QUrl::fromLocalFile(strPagina));
    pFinestra->show();
    pFinestra->raise();
    pFinestra->activateWindow();
    return pFinestra;
}

void CFinestraGuida::AggiornaTitolo()
{
    setWindowTitle(documentTitle());
}
