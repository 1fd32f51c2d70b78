// Opens an archive in the classic window in the flat layout (every entry a row) and sorts the
// list by each column in turn, the way a click on the header does. Timings go to stderr.

#include "CChildFrame.h"
#include "CContestoApplicazione.h"
#include "CImpostazioniVista.h"
#include "CKerboView.h"
#include "CMainFrame.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication applicazione(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "uso: bench_finestra ARCHIVIO [--senza-ordinamento]\n");
        return 2;
    }
    const QString strArchivio = QString::fromLocal8Bit(argv[1]);
    const bool bOrdina = argc < 3 || QByteArray(argv[2]) != "--senza-ordinamento";
    CContestoApplicazione contesto;
    CImpostazioniVista::ImpostaLettoreOpzioni(
        [](const QString& strChiave) { return strChiave == QStringLiteral("Visualizzazione") ? 1 : 0; });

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
    if (bOrdina) {
        for (int nColonna = 0; nColonna < 7; ++nColonna) {
            pLista->ClicColonna(nColonna);
            QApplication::processEvents();
            std::fprintf(stderr, "colonna %d: %lld ms\n", nColonna, static_cast<long long>(tempo.restart()));
        }
    }
    CImpostazioniVista::ImpostaLettoreOpzioni({});
    return 0;
}
