// Opens an archive as the classic window does and builds what the list shows: the totals, the
// folders, and the rows of the root folder and of the flat list. The time from the open call to
// the last row goes to stderr, in microseconds.

#include "CContestoApplicazione.h"
#include "CKerboDoc.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_documento ARCHIVE\n");
        return 2;
    }
    QCoreApplication applicazione(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    CContestoApplicazione contesto;
    CKerboDoc doc;
    QElapsedTimer tempo;
    tempo.start();
    if (doc.ApriZip(QString::fromLocal8Bit(argv[1]), zip::OpenMode::readOnly) != CKerboDoc::Aperto)
        return 1;
    doc.SegnaAperto(true);
    doc.CalcolaTotali(false);
    const QStringList aCartelle = doc.Cartelle();
    const auto aAlbero = doc.CostruisciRighe(true);
    const auto aPiatte = doc.CostruisciRighe(false);
    const qint64 nMicrosecondi = tempo.nsecsElapsed() / 1000;
    std::printf("%zu rows in the root, %zu in the flat list, %zu folders\n", static_cast<size_t>(aAlbero.size()),
                static_cast<size_t>(aPiatte.size()), static_cast<size_t>(aCartelle.size()));
    std::fprintf(stderr, "apertura: %lld us\n", static_cast<long long>(nMicrosecondi));
    return 0;
}
