// Opens an archive in the classic window in the details view, in the flat layout (every entry a
// row) or, with --albero, in the tree layout (the folder tree built, the list of the root
// filled); then, when asked, sorts the list by one column the way a click on its header does.
// Timings go to stderr.

#include "CChildFrame.h"
#include "CContestoApplicazione.h"
#include "CImpostazioniVista.h"
#include "CKerboView.h"
#include "CMainFrame.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    QApplication applicazione(argc, argv);
    const bool bAlbero = argc == 3 && QByteArray(argv[2]) == "--albero";
    if (argc != 2 && !bAlbero && !(argc == 4 && QByteArray(argv[2]) == "--colonna")) {
        std::fprintf(stderr, "uso: bench_finestra ARCHIVIO [--albero | --colonna 0-6]\n");
        return 2;
    }
    const QString strArchivio = QString::fromLocal8Bit(argv[1]);
    const int nColonna = argc == 4 ? std::atoi(argv[3]) : -1;
    CContestoApplicazione contesto;
    const int nLayout = bAlbero ? 0 : 1;
    CImpostazioniVista::ImpostaLettoreOpzioni(
        [nLayout](const QString& strChiave) { return strChiave == QStringLiteral("Visualizzazione") ? nLayout : 0; });
    // Columns are sorted from their headers, which only the details view shows.
    CImpostazioniVista::ScriviStile(CKerboView::StileDettagli);

    CMainFrame frame;
    frame.Crea();
    frame.resize(1000, 700);
    frame.show();
    QElapsedTimer tempo;
    tempo.start();
    if (!frame.ApriArchivio(strArchivio) || !frame.FinestraAttiva())
        return 1;
    // The layout and painting that follow belong to the timing too.
    QApplication::processEvents();
    CKerboView* pLista = frame.FinestraAttiva()->Lista();
    std::fprintf(stderr, "apertura: %lld ms, %d righe\n", static_cast<long long>(tempo.restart()),
                 pLista->NumeroRighe());
    if (nColonna >= 0) {
        pLista->ClicColonna(nColonna);
        QApplication::processEvents();
        std::fprintf(stderr, "colonna %d: %lld ms\n", nColonna, static_cast<long long>(tempo.restart()));
    }
    CImpostazioniVista::ImpostaLettoreOpzioni({});
    return 0;
}
