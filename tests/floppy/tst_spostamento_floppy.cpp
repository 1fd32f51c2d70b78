// Moving an archive between the hard disk and the drive A:, on 1.44 MB floppy images: one disk
// or a multi-disk set by the size of the compressed data, the set read back from the disks, the
// questions and messages of both directions, and the hard disk's archive left as it was
// whatever goes wrong.
#include "ArchivioProva.h"
#include "BancoFloppy.h"
#include "CComandiFileArchivio.h"
#include "CInterazioneUi.h"
#include "CKerboDoc.h"
#include "COperazioneAggiunta.h"
#include "CSpostamentoFloppy.h"
#include "FloppyDrive.h"
#include "FloppyImages.h"
#include "ProvaFileArchivio.h"
#include "Testi.h"
#include "VistaListaProva.h"
#include "ZipTestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace ZipTestSupport;

namespace {

// Used both to open the document from the drive and as the path expected in the document, its
// title and the recent files.
const QString floppy = QStringLiteral("A:\\pacco.zip");

// Disk d is aImmagini[d - 1]; a disk past the last is not given.
std::function<QString(int, zip::DiskRequest)> PerDisco(const QStringList& aImmagini)
{
    return [aImmagini](int nDisco, zip::DiskRequest) {
        return nDisco <= aImmagini.size() ? aImmagini[nDisco - 1] : QString();
    };
}

// The images in the order the prompts come, whatever disk they ask for.
std::function<QString(int, zip::DiskRequest)> InOrdine(QStringList aImmagini)
{
    // The lambda owns its copy of the list and shortens it at each prompt, hence mutable. When the
    // list is used up the answer is an empty string, so a scenario with no images cancels the
    // first prompt.
    return
        [aImmagini](int, zip::DiskRequest) mutable { return aImmagini.isEmpty() ? QString() : aImmagini.takeFirst(); };
}

// Gives the contents by entry name. Tests that go through a set compare these maps, because an
// archive put together again from disks need not have the same bytes as the original. No disk
// callback is set, so the volumes must lie side by side.
QMap<QString, QByteArray> VociDi(const QString& strZip)
{
    zip::Archive archivio;
    archivio.open(QFile::encodeName(strZip).toStdString(), zip::OpenMode::readOnly);
    return entriesInMemory(archivio);
}

}  // namespace

class TestSpostamentoFloppy : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void limiteDiUnDischetto_data();
    void limiteDiUnDischetto();
    void molteFileNonStannoSuUnDisco();
    void cinqueMegaAndataERitorno();
    void annullatoLasciaTuttoComEra();
    void scritturaDeiDischi_data();
    void scritturaDeiDischi();
    void sovrascritturaSulFloppy_data();
    void sovrascritturaSulFloppy();
    void copiaSulFloppyRiprovata_data();
    void copiaSulFloppyRiprovata();
    void dalFloppyFallito_data();
    void dalFloppyFallito();
    void fileSingoloDalFloppy();
    void comandoDellaFinestra();
    void comandoSuPiuDischi_data();
    void comandoSuPiuDischi();
    void floppyInSolaLettura();
    void comandiDelFileSulFloppy_data();
    void comandiDelFileSulFloppy();
};

void TestSpostamentoFloppy::initTestCase()
{
    QVERIFY2(FloppyImages::runTool(QStringLiteral("mformat"), {QStringLiteral("--version")}),
             "mtools is missing: scripts/ensure-deps installs it");
}

void TestSpostamentoFloppy::limiteDiUnDischetto_data()
{
    // The two rows sit on either side of the limit. One byte more of compressed data changes the
    // way of writing from a plain copy to a multi-disk set, although a disk has 1,457,664 bytes.
    // The 165 bytes between 1,457,499 and that size are what is left for headers and directory.
    QTest::addColumn<qsizetype>("nByte");
    QTest::addColumn<int>("nDischi");
    QTest::newRow("1.457.499 byte compressi: una copia") << qsizetype(1457499) << 1;
    QTest::newRow("un byte in più: più dischi") << qsizetype(1457500) << 2;
}

// Stored data of incompressible bytes: the compressed total is the entry's size.
void TestSpostamentoFloppy::limiteDiUnDischetto()
{
    QFETCH(qsizetype, nByte);
    QFETCH(int, nDischi);
    BancoFloppy banco;
    const QByteArray dati = randomBytes(nByte, 7);
    QVERIFY(ArchivioProva::Crea(banco.strPercorso, {{QStringLiteral("dati.bin"), dati, {}, 0}}));
    const QByteArray prima = ArchivioProva::Leggi(banco.strPercorso);
    // A third disk beyond the two a set can need; it has to stay empty.
    const QStringList aDischi = banco.Vuoti(3);
    // The plain copy goes to the disk already in the drive and asks for nothing. The multi-disk
    // way asks for disk 1 even though it is in.
    QVERIFY(banco.unita.insertImage(aDischi[0]));
    banco.operatore.scegli = PerDisco(aDischi);
    QVERIFY(banco.ApriDocumento(banco.strPercorso));

    // Built with the document alone, this is the application's way of moving: no window is
    // involved, so the document is not shown again at its new place. Esegui, used further down, is
    // the window's way.
    QVERIFY(CSpostamentoFloppy(banco.Doc()).SuFloppy());
    VerificaMessaggio(banco.UltimoMessaggio(), platform::MessageIcon::Information,
                      Stringa(Testo::TitoloOperazioneEseguita), Stringa(Testo::SpostatoSulDischetto));
    // In spite of its name, the move does not remove the source: the archive on the hard disk has
    // the same bytes afterwards.
    QCOMPARE(ArchivioProva::Leggi(banco.strPercorso), prima);
    // Every wait indicator that was shown has been taken away again. The failing paths check the
    // same thing, because an early return could easily leave one behind.
    QCOMPARE(banco.contesto.m_attese.m_nVisibili, 0);
    // The application's move leaves the progress bar and the floppy flag alone.
    QCOMPARE(banco.contesto.m_nAzzeramenti, 0);
    QVERIFY(!banco.Doc().SuFloppy());
    QVERIFY(banco.Doc().ZipAperto());
    // After a plain copy the document follows the archive to A: and the path enters the recent
    // files. After a set it stays on the hard disk, since the disk in the drive then holds only
    // the last volume.
    if (nDischi == 1) {
        QVERIFY(banco.operatore.aRichieste.isEmpty());
        // A plain copy is byte for byte the archive on the hard disk, and the disk gets no PKBACK
        // label.
        QCOMPARE(FloppyImages::read(aDischi[0], QStringLiteral("pacco.zip")), prima);
        QCOMPARE(FloppyImages::label(aDischi[0]), QString());
        QCOMPARE(banco.Doc().Percorso(), floppy);
        QCOMPARE(banco.contesto.m_aRecenti.value(0), floppy);
    } else {
        QCOMPARE(banco.operatore.Dischi(), (QList<int>{1, 2}));
        QCOMPARE(FloppyImages::read(aDischi[0], QStringLiteral("pacco.zip")).left(4), QByteArray("PK\x07\x08"));
        QCOMPARE(FloppyImages::label(aDischi[0]), QStringLiteral("PKBACK# 001"));
        QCOMPARE(FloppyImages::label(aDischi[1]), QStringLiteral("PKBACK# 002"));
        QVERIFY(FloppyImages::files(aDischi[2]).isEmpty());
        QCOMPARE(banco.Doc().Percorso(), banco.strPercorso);
        QVERIFY(banco.contesto.m_aRecenti.isEmpty() || banco.contesto.m_aRecenti.value(0) != floppy);
    }
    QCOMPARE(banco.NomiNelDocumento(), QStringList{"dati.bin"});
}

// Little compressed data in so many entries that headers and directory outgrow one disk.
void TestSpostamentoFloppy::molteFileNonStannoSuUnDisco()
{
    BancoFloppy banco;
    QList<VoceProva> aVoci;
    // The stored data is 1400 x 900 = 1,260,000 bytes, which would fit. With names of 41 to 44
    // characters, the local headers and the directory add at least 227,000 more, so the file comes
    // to about 1,487,000 bytes against the 1,457,664 of a disk.
    for (int i = 0; i < 1400; ++i)
        aVoci.append({QStringLiteral("cartella-dal-nome-lungo\\voce-numero-%1.bin").arg(i),
                      randomBytes(900, quint32(i)),
                      {},
                      0});
    QVERIFY(ArchivioProva::Crea(banco.strPercorso, aVoci));
    // No disk is put in beforehand, so the first prompt brings disk 1.
    const QStringList aDischi = banco.Vuoti(2);
    banco.operatore.scegli = PerDisco(aDischi);
    QVERIFY(banco.ApriDocumento(banco.strPercorso));
    // The total is worked out before it is read in the next check.
    banco.Doc().CalcolaTotali(false);
    // These two checks hold the premise of the test: the compressed total alone would allow one
    // disk, while the file is too big for it. Should the constants or the entry count change, they
    // fail before the move gives a misleading result.
    QVERIFY(banco.Doc().TotaleCompresso() <= CSpostamentoFloppy::nLimiteFloppy);
    QVERIFY(QFileInfo(banco.strPercorso).size() > qint64(CSpostamentoFloppy::nSpazioFloppy));

    QVERIFY(CSpostamentoFloppy(banco.Doc()).SuFloppy());
    QCOMPARE(banco.operatore.Dischi(), (QList<int>{1, 2}));
    QCOMPARE(FloppyImages::label(aDischi[1]), QStringLiteral("PKBACK# 002"));
}

// "Annulla" while the entries are taken out for the disks: the hard disk's archive as it was, the
// disks untouched, nothing said, the document on the archive where it was.
void TestSpostamentoFloppy::annullatoLasciaTuttoComEra()
{
    BancoFloppy banco;
    // 5,000,000 bytes would take four disks, so there is a multi-disk operation to interrupt.
    QVERIFY(ArchivioProva::Crea(banco.strPercorso, {{QStringLiteral("uno.bin"), randomBytes(2500000, 1)},
                                                    {QStringLiteral("due.bin"), randomBytes(2500000, 2)}}));
    const QByteArray prima = ArchivioProva::Leggi(banco.strPercorso);
    const QStringList aDischi = banco.Vuoti(5);
    // A full copy of each image, so that even a changed label or directory sector would show.
    QList<QByteArray> aDischiPrima;
    for (const QString& strDisco : aDischi)
        aDischiPrima << FloppyImages::contents(strDisco);
    banco.operatore.scegli = PerDisco(aDischi);
    QVERIFY(banco.ApriDocumento(banco.strPercorso));
    // The scripted answer stops the work while the entries are being taken out, before the first
    // disk is asked for. That is why the list of prompts stays empty.
    banco.Rispondi({QStringLiteral("interrompi:0")});

    QVERIFY(!CSpostamentoFloppy(banco.Doc()).SuFloppy());

    // Stopping here is silent. Cancelling a disk prompt is different: scritturaDeiDischi expects a
    // warning for it.
    QVERIFY(banco.Mostrati(QStringLiteral("messaggio")).isEmpty());
    QVERIFY(banco.operatore.aRichieste.isEmpty());
    for (int d = 0; d < aDischi.size(); ++d)
        QCOMPARE(FloppyImages::contents(aDischi[d]), aDischiPrima[d]);
    banco.VerificaIntatto(prima);
}

// 5 MB of incompressible data over the disks it asks for and back: every entry byte for byte,
// each disk labelled, the signature on the first, and the peers reading the volumes joined as a
// split set agree.
void TestSpostamentoFloppy::cinqueMegaAndataERitorno()
{
    BancoFloppy banco;
    const QList<VoceProva> aVoci{{QStringLiteral("uno.bin"), randomBytes(2500000, 1)},
                                 {QStringLiteral("sotto\\due.bin"), randomBytes(2500000, 2)},
                                 {QStringLiteral("sotto\\testo.txt"), text(30000)},
                                 {QString::fromUtf8("città\\nota.txt"), "breve"}};
    QVERIFY(ArchivioProva::Crea(banco.strPercorso, aVoci));
    // Read before the move and compared twice: with the volumes joined as a split set and with the
    // archive brought back to the hard disk.
    const QMap<QString, QByteArray> voci = VociDi(banco.strPercorso);
    const QByteArray prima = ArchivioProva::Leggi(banco.strPercorso);
    // Four disks are needed; the fifth is there to show that no further volume is begun.
    const QStringList aDischi = banco.Vuoti(5);
    banco.operatore.scegli = PerDisco(aDischi);
    QVERIFY(banco.ApriDocumento(banco.strPercorso));
    QVERIFY(CSpostamentoFloppy(banco.Doc()).SuFloppy());
    QCOMPARE(ArchivioProva::Leggi(banco.strPercorso), prima);

    // Each disk is asked for once and in ascending order, without a second request for any of
    // them.
    QCOMPARE(banco.operatore.Dischi(), (QList<int>{1, 2, 3, 4}));
    for (int d = 1; d <= 4; ++d) {
        QCOMPARE(FloppyImages::files(aDischi[d - 1]), QStringList{QStringLiteral("A:/pacco.zip")});
        QCOMPARE(FloppyImages::label(aDischi[d - 1]), QStringLiteral("PKBACK# 00%1").arg(d));
        QCOMPARE(banco.operatore.Motivi(d).constFirst(), zip::DiskRequest::write);
    }
    QVERIFY(FloppyImages::files(aDischi[4]).isEmpty());
    QCOMPARE(FloppyImages::read(aDischi[0], QStringLiteral("pacco.zip")).left(4), QByteArray("PK\x07\x08"));

    // The peers read the volumes joined as pacco.z01 ... pacco.zip.
    const QString strDivisi = banco.cartella.filePath(QStringLiteral("divisi"));
    // Volumes 1 to 3 become pacco.z01 to pacco.z03 and the last one pacco.zip, the names a split
    // set has on a hard disk.
    for (int d = 1; d <= 4; ++d)
        writeFile(strDivisi + (d == 4 ? QStringLiteral("/pacco.zip") : QStringLiteral("/pacco.z0%1").arg(d)),
                  FloppyImages::read(aDischi[d - 1], QStringLiteral("pacco.zip")));
    QCOMPARE(VociDi(strDivisi + QStringLiteral("/pacco.zip")), voci);
    QVERIFY2(!tool(QStringLiteral("7zz")).isEmpty(), "7zz is missing: scripts/ensure-deps installs it");
    const QStringList aArgomenti{QStringLiteral("x"), QStringLiteral("-o") + strDivisi + QStringLiteral("/7zz"),
                                 strDivisi + QStringLiteral("/pacco.zip")};
    const ToolRun x = run(tool(QStringLiteral("7zz")), aArgomenti);
    QVERIFY2(x.exitCode == 0, x.output.constData());
    // Only the entries known from the original are looked up, with their backslashes turned into
    // the slashes of the folders that 7zz made.
    for (auto it = voci.cbegin(); it != voci.cend(); ++it)
        QCOMPARE(readFile(strDivisi + QStringLiteral("/7zz/") + QString(it.key()).replace('\\', '/')), it.value());

    // Back: the last disk in the drive, every disk asked for as it is read.
    QVERIFY(banco.unita.insertImage(aDischi[3]));
    // Forgets the prompts of the writing; otherwise the check that all reasons are read would meet
    // the earlier write requests.
    banco.operatore.aRichieste.clear();
    QVERIFY(banco.ApriDocumento(floppy));
    QCOMPARE(banco.Doc().ModoDischi(), zip::MultiDisk::spanned);
    // Opened from A:, the document has its floppy flag set. In limiteDiUnDischetto the flag stays
    // off, although the document's path is on A: after the plain copy.
    QVERIFY(banco.Doc().SuFloppy());
    const QString strDestinazione = banco.cartella.filePath(QStringLiteral("ritorno"));
    QDir().mkpath(strDestinazione);
    // The scripted reply to the question for the folder; it has to be queued before SuDisco asks.
    banco.Rispondi({"percorso:" + strDestinazione});
    QVERIFY(CSpostamentoFloppy(banco.Doc()).SuDisco());
    VerificaMessaggio(banco.UltimoMessaggio(), platform::MessageIcon::Information,
                      Stringa(Testo::TitoloSpostatoNellaCartella), Stringa(Testo::SpostatoNellaCartella));
    for (const Richiesta& r : banco.operatore.aRichieste)
        QCOMPARE(r.motivo, zip::DiskRequest::read);
    // The first prompt is left out of the comparison. After it the disks are asked for from 1 to
    // 4, so the user goes through the pile once and in order.
    QCOMPARE(banco.operatore.Dischi().mid(1), (QList<int>{1, 2, 3, 4}));
    const QString strRitorno = strDestinazione + QStringLiteral("/pacco.zip");
    QCOMPARE(VociDi(strRitorno), voci);
    QCOMPARE(banco.Doc().Percorso(), strRitorno);
    // The volumes have become one ordinary archive, so later commands on the document need no
    // disks.
    QCOMPARE(banco.Doc().ModoDischi(), zip::MultiDisk::none);
    QCOMPARE(banco.contesto.m_aRecenti.value(0), strRitorno);
    QCOMPARE(banco.contesto.m_attese.m_nVisibili, 0);
    // The floppies are left as they are.
    QCOMPARE(FloppyImages::label(aDischi[0]), QStringLiteral("PKBACK# 001"));
}

void TestSpostamentoFloppy::scritturaDeiDischi_data()
{
    // The names stand for images: "protetto" is a write-protected one, "pieno" a full one, and any
    // other name gives a blank disk. An empty list, or one that runs out, cancels the next prompt.
    QTest::addColumn<QStringList>("aOfferti");  // the images given, prompt after prompt: protetto, pieno, disco1, ...
    QTest::addColumn<bool>("bSpostato");
    QTest::addColumn<QList<zip::DiskRequest>>("aMotivi");  // of the prompts, in order
    QTest::addColumn<QList<int>>("aNumeri");               // the disks they ask for

    // Disk 1 is asked for twice: first for writing, answered with the protected image, then with
    // writeProtected as the reason, answered with disco1. Disk 2 follows with an ordinary request,
    // hence the numbers 1, 1, 2.
    QTest::newRow("protetto, poi un disco buono")
        << QStringList{"protetto", "disco1", "disco2"} << true
        << QList{zip::DiskRequest::write, zip::DiskRequest::writeProtected, zip::DiskRequest::write}
        << QList<int>{1, 1, 2};
    // A full disk is not reported with a reason of its own: the second request for disk 1 is again
    // a plain write.
    QTest::newRow("pieno: lo chiede di nuovo, poi il prossimo")
        << QStringList{"pieno", "disco1", "disco2"} << true
        << QList{zip::DiskRequest::write, zip::DiskRequest::write, zip::DiskRequest::write} << QList<int>{1, 1, 2};
    QTest::newRow("annullato al primo disco")
        << QStringList{} << false << QList{zip::DiskRequest::write} << QList<int>{1};
    // The first volume is already on its disk when the second is refused. The move as a whole
    // still has to fail.
    QTest::newRow("annullato al secondo disco")
        << QStringList{"disco1"} << false << QList{zip::DiskRequest::write, zip::DiskRequest::write}
        << QList<int>{1, 2};
    QTest::newRow("protetto e annullato")
        << QStringList{"protetto"} << false << QList{zip::DiskRequest::write, zip::DiskRequest::writeProtected}
        << QList<int>{1, 1};
}

void TestSpostamentoFloppy::scritturaDeiDischi()
{
    QFETCH(QStringList, aOfferti);
    QFETCH(bool, bSpostato);
    QFETCH(QList<zip::DiskRequest>, aMotivi);
    QFETCH(QList<int>, aNumeri);
    BancoFloppy banco;
    // 1,900,000 bytes are above the 1,457,664 of one disk and below the size of two, so the set
    // has exactly two volumes.
    QVERIFY(ArchivioProva::Crea(banco.strPercorso, {{QStringLiteral("a.bin"), randomBytes(1000000, 3)},
                                                    {QStringLiteral("b.bin"), randomBytes(900000, 4)}}));
    const QByteArray prima = ArchivioProva::Leggi(banco.strPercorso);
    QStringList aImmagini;
    for (const QString& strNome : aOfferti) {
        if (strNome == QLatin1String("protetto"))
            aImmagini << banco.immagini.readOnly(strNome + ".img");
        else if (strNome == QLatin1String("pieno"))
            aImmagini << banco.immagini.filledTo(strNome + ".img", 0);
        else
            aImmagini << banco.immagini.blank(strNome + ".img");
    }
    // Keyed by path, so that at the end the unusable images can be compared with their own earlier
    // contents.
    QMap<QString, QByteArray> aPrimaImmagini;
    for (const QString& strImmagine : aImmagini)
        aPrimaImmagini.insert(strImmagine, FloppyImages::contents(strImmagine));
    // The images go by prompt and not by disk number, because disk 1 has to get a bad image the
    // first time and a good one the next.
    banco.operatore.scegli = InOrdine(aImmagini);
    QVERIFY(banco.ApriDocumento(banco.strPercorso));

    QCOMPARE(CSpostamentoFloppy(banco.Doc()).SuFloppy(), bSpostato);
    QList<zip::DiskRequest> aVisti;
    for (const Richiesta& r : banco.operatore.aRichieste)
        aVisti << r.motivo;
    QCOMPARE(aVisti, aMotivi);
    QCOMPARE(banco.operatore.Dischi(), aNumeri);
    // A write-protected or full disk is never written on.
    for (const QString& strImmagine : aImmagini)
        if (strImmagine.contains(QLatin1String("protetto")) || strImmagine.contains(QLatin1String("pieno")))
            QCOMPARE(FloppyImages::contents(strImmagine), aPrimaImmagini.value(strImmagine));
    // Checked for success and failure alike: after a multi-disk move the document is still on the
    // archive of the hard disk, just as after a cancelled one.
    banco.VerificaIntatto(prima);
    if (bSpostato) {
        VerificaMessaggio(banco.UltimoMessaggio(), platform::MessageIcon::Information,
                          Stringa(Testo::TitoloOperazioneEseguita), Stringa(Testo::SpostatoSulDischetto));
        // The last image offered received volume 2, so its label carries that number.
        QCOMPARE(FloppyImages::label(aImmagini.constLast()), QStringLiteral("PKBACK# 002"));
    } else {
        // A cancelled prompt ends with the same warning whichever disk it was, and whatever reason
        // the prompt gave.
        VerificaMessaggio(banco.UltimoMessaggio(), platform::MessageIcon::Warning, Stringa(Testo::TitoloErrore),
                          Stringa(Testo::NonSpostatoSuiDischetti));
    }
}

void TestSpostamentoFloppy::sovrascritturaSulFloppy_data()
{
    QTest::addColumn<QString>("strRisposta");
    QTest::addColumn<bool>("bSpostato");
    // Three ways to decline with the same result; only "si" replaces the file.
    QTest::newRow("no") << "no" << false;
    QTest::newRow("no, nessuno") << "no-nessuno" << false;
    QTest::newRow("annullata") << "annulla" << false;
    QTest::newRow("si") << "si" << true;
}

// A file of the archive's name on the disk asks first; declining leaves the archive open on
// the hard disk and the file on the disk as it was.
void TestSpostamentoFloppy::sovrascritturaSulFloppy()
{
    QFETCH(QString, strRisposta);
    QFETCH(bool, bSpostato);
    BancoFloppy banco;
    QVERIFY(ArchivioProva::Crea(banco.strPercorso, {{QStringLiteral("a.txt"), "nuovo"}}));
    const QByteArray prima = ArchivioProva::Leggi(banco.strPercorso);
    const QString strDisco = banco.immagini.blank(QStringLiteral("disco.img"));
    // The old file is not even an archive. Its name alone has to bring up the question.
    QVERIFY(FloppyImages::put(strDisco, "vecchio", QStringLiteral("pacco.zip")));
    QVERIFY(banco.unita.insertImage(strDisco));
    QVERIFY(banco.ApriDocumento(banco.strPercorso));
    banco.Rispondi({strRisposta});

    QCOMPARE(CSpostamentoFloppy(banco.Doc()).SuFloppy(), bSpostato);
    const QList<platform::ShownDialog> aDialoghi = banco.Mostrati(QStringLiteral("dialogo"));
    QCOMPARE(aDialoghi.size(), 1);
    // The question shows the full path on A: in front of its text, separated by a line break, so
    // the user sees which file would be lost.
    QCOMPARE(aDialoghi.first().text, floppy + "\n" + Stringa(Testo::DomandaSovrascrivere));
    if (bSpostato) {
        QCOMPARE(FloppyImages::read(strDisco, QStringLiteral("pacco.zip")), prima);
        QCOMPARE(banco.Doc().Percorso(), floppy);
    } else {
        // Declining leaves the old bytes on the disk and brings no further message, neither an
        // error nor a confirmation.
        QCOMPARE(FloppyImages::read(strDisco, QStringLiteral("pacco.zip")), QByteArray("vecchio"));
        QVERIFY(banco.Mostrati(QStringLiteral("messaggio")).isEmpty());
        banco.VerificaIntatto(prima);
    }
}

void TestSpostamentoFloppy::copiaSulFloppyRiprovata_data()
{
    QTest::addColumn<QStringList>("aRisposte");
    QTest::addColumn<bool>("bSpostato");
    QTest::newRow("no") << QStringList{"no"} << false;
    QTest::newRow("si, ancora protetto, no") << QStringList{"si", "no"} << false;
    // A word of this test only: it is given to the dialog as "si" and, besides, makes the image
    // writable before the second try.
    QTest::newRow("si, dopo aver tolto la protezione") << QStringList{"si-sblocca"} << true;
}

// A copy onto a write-protected disk asks whether to try again until it succeeds or the answer
// is No.
void TestSpostamentoFloppy::copiaSulFloppyRiprovata()
{
    QFETCH(QStringList, aRisposte);
    QFETCH(bool, bSpostato);
    BancoFloppy banco;
    QVERIFY(ArchivioProva::Crea(banco.strPercorso, {{QStringLiteral("a.txt"), "a"}}));
    const QByteArray prima = ArchivioProva::Leggi(banco.strPercorso);
    const QString strDisco = banco.immagini.readOnly(QStringLiteral("protetto.img"));
    // The protected image goes into the drive without trouble; the fault shows only when the copy
    // is written.
    QVERIFY(banco.unita.insertImage(strDisco));
    QVERIFY(banco.ApriDocumento(banco.strPercorso));
    for (const QString& strRisposta : aRisposte)
        banco.Rispondi({strRisposta == QLatin1String("si-sblocca") ? QStringLiteral("si") : strRisposta});
    // The recorder gets the dialog as it is shown, so the image becomes writable between the
    // failed copy and the retry that "si" starts. It acts as a user would who moves the tab on the
    // disk while the question waits.
    if (aRisposte.contains(QStringLiteral("si-sblocca")))
        banco.ambiente.ui.setRecorder([strDisco](const platform::ShownDialog&) {
            QFile::setPermissions(strDisco, QFile::ReadOwner | QFile::WriteOwner);
        });

    QCOMPARE(CSpostamentoFloppy(banco.Doc()).SuFloppy(), bSpostato);
    const QList<platform::ShownDialog> aMessaggi = banco.Mostrati(QStringLiteral("messaggio"));
    QVERIFY(!aMessaggi.isEmpty());
    VerificaMessaggio(aMessaggi.first(), platform::MessageIcon::Question, Stringa(Testo::TitoloErroreScritturaFloppy),
                      Stringa(Testo::RiprovaCopiaSulFloppy));
    if (bSpostato) {
        QCOMPARE(FloppyImages::read(strDisco, QStringLiteral("pacco.zip")), prima);
        VerificaMessaggio(aMessaggi.constLast(), platform::MessageIcon::Information,
                          Stringa(Testo::TitoloOperazioneEseguita), Stringa(Testo::SpostatoSulDischetto));
    } else {
        // There is one question for each failed try and nothing after the last: "si", "no" gives
        // two messages. The count also shows that "No" ends the loop at once.
        QCOMPARE(aMessaggi.size(), aRisposte.size());
        QVERIFY(FloppyImages::files(strDisco).isEmpty());
        banco.VerificaIntatto(prima);
    }
}

void TestSpostamentoFloppy::dalFloppyFallito_data()
{
    // The point at which moving back breaks off: at the question for the folder, at the question
    // about overwriting, or at the first disk after both were answered.
    QTest::addColumn<QString>("strCaso");
    QTest::newRow("cartella annullata") << "annulla";
    QTest::newRow("sovrascrittura rifiutata") << "no-nessuno";
    QTest::newRow("disco annullato nella lettura") << "disco";
}

// Moving a set back that does not happen: the target is not made or touched, the floppies stay.
void TestSpostamentoFloppy::dalFloppyFallito()
{
    QFETCH(QString, strCaso);
    BancoFloppy banco;
    QVERIFY(ArchivioProva::Crea(banco.strPercorso, {{QStringLiteral("a.bin"), randomBytes(1000000, 5)},
                                                    {QStringLiteral("b.bin"), randomBytes(900000, 6)}}));
    const QStringList aDischi = banco.Vuoti(2);
    banco.operatore.scegli = PerDisco(aDischi);
    QVERIFY(banco.ApriDocumento(banco.strPercorso));
    // The set is first made through the real move, so the way back starts from disks as the
    // program writes them.
    QVERIFY(CSpostamentoFloppy(banco.Doc()).SuFloppy());
    const QByteArray disco1 = FloppyImages::contents(aDischi[0]);
    const QByteArray disco2 = FloppyImages::contents(aDischi[1]);

    const QString strDestinazione = banco.cartella.filePath(QStringLiteral("ritorno"));
    const QString strBersaglio = strDestinazione + QStringLiteral("/pacco.zip");
    // A file of the archive's name already lies in the target folder. It brings up the overwrite
    // question and later shows whether a failed move has touched it.
    ArchivioProva::Scrivi(strBersaglio, "gia qui");
    QVERIFY(banco.unita.insertImage(aDischi[1]));
    QVERIFY(banco.ApriDocumento(floppy));
    // Cancelling the folder takes one answer. The other cases need two: the folder, then "si" to
    // reach the disks or the refusal itself.
    if (strCaso == QLatin1String("annulla"))
        banco.Rispondi({strCaso});
    else
        banco.Rispondi(
            {"percorso:" + strDestinazione, strCaso == QLatin1String("disco") ? QStringLiteral("si") : strCaso});
    // Reading stops at the first disk.
    banco.operatore.scegli = [&](int nDisco, zip::DiskRequest) { return nDisco == 1 ? QString() : aDischi[1]; };
    // The move to the disks has already left its own confirmation, so messages are counted from
    // here on.
    const int nMessaggiPrima = int(banco.Mostrati(QStringLiteral("messaggio")).size());

    QVERIFY(!CSpostamentoFloppy(banco.Doc()).SuDisco());
    // This matters most in the "disco" case, where overwriting had been agreed: the old file may
    // only be replaced once the whole set has been read.
    QCOMPARE(ArchivioProva::Leggi(strBersaglio), QByteArray("gia qui"));
    QCOMPARE(FloppyImages::contents(aDischi[0]), disco1);
    QCOMPARE(FloppyImages::contents(aDischi[1]), disco2);
    QCOMPARE(banco.contesto.m_attese.m_nVisibili, 0);
    // After the failure the document still stands on the set in the drive, so the command can be
    // tried again.
    QCOMPARE(banco.Doc().Percorso(), floppy);
    const QList<platform::ShownDialog> aMessaggi = banco.Mostrati(QStringLiteral("messaggio"));
    // Only a failed reading is reported. Where the user declined a question, the number of
    // messages must not have grown.
    if (strCaso == QLatin1String("disco")) {
        VerificaMessaggio(aMessaggi.constLast(), platform::MessageIcon::Warning,
                          Stringa(Testo::TitoloErroreSpostamento), Stringa(Testo::NonSpostatoDalFloppy));
    } else {
        QCOMPARE(aMessaggi.size(), nMessaggiPrima);
    }
}

// A single-file archive on A: comes back as a copy: the application's move asks the folder and
// says nothing, the window's command is the copy command.
void TestSpostamentoFloppy::fileSingoloDalFloppy()
{
    BancoFloppy banco;
    QVERIFY(ArchivioProva::Crea(banco.strPercorso, {{QStringLiteral("a.txt"), "dal floppy"}}));
    const QByteArray contenuto = ArchivioProva::Leggi(banco.strPercorso);
    const QString strDisco = banco.immagini.blank(QStringLiteral("disco.img"));
    // The archive is put on the disk as it is, without going through the program, so it has no
    // PKBACK label and opens as a single archive.
    QVERIFY(FloppyImages::put(strDisco, contenuto, QStringLiteral("pacco.zip")));
    QVERIFY(banco.unita.insertImage(strDisco));
    const QString strDestinazione = banco.cartella.filePath(QStringLiteral("qui"));
    QDir().mkpath(strDestinazione);

    QVERIFY(banco.ApriDocumento(floppy));
    QCOMPARE(banco.Doc().ModoDischi(), zip::MultiDisk::none);
    banco.Rispondi({"percorso:" + strDestinazione});
    QVERIFY(CSpostamentoFloppy(banco.Doc()).SuDisco());
    // Compared by bytes and not by entries: a single archive is copied as a file and not written
    // anew.
    QCOMPARE(ArchivioProva::Leggi(strDestinazione + "/pacco.zip"), contenuto);
    QCOMPARE(banco.Doc().Percorso(), strDestinazione + "/pacco.zip");
    QVERIFY(banco.Doc().ZipAperto());
    QVERIFY(banco.Mostrati(QStringLiteral("messaggio")).isEmpty());
    // The two ways show different titles on the folder question; the window's command below has
    // the title for copying.
    QCOMPARE(banco.Mostrati(QStringLiteral("cartella")).first().caption, Stringa(Testo::TitoloCartellaSpostamento));

    // The move has taken the document to the folder "qui", so it is opened from the drive again
    // before the second half.
    QVERIFY(banco.ApriDocumento(floppy));
    // The document gets its window before the window's command runs, since that command updates
    // what the window shows.
    banco.Doc().ImpostaFinestra(&banco.finestra);
    VistaListaProva vista(banco.Doc());
    const QString strCopie = banco.cartella.filePath(QStringLiteral("copie"));
    QDir().mkpath(strCopie);
    banco.Rispondi({"percorso:" + strCopie});
    // Esegui finds the direction by itself: the document is on A:, so the archive goes to the hard
    // disk. Unlike the application's move, it ends with a message.
    QVERIFY(CSpostamentoFloppy(banco.Doc(), vista, banco.finestra).Esegui());
    QCOMPARE(banco.Mostrati(QStringLiteral("cartella")).constLast().caption, Stringa(Testo::TitoloCartellaCopia));
    VerificaMessaggio(banco.UltimoMessaggio(), platform::MessageIcon::Information,
                      Stringa(Testo::TitoloCopiatoNellaCartella), Stringa(Testo::CopiatoNellaCartella));
    QCOMPARE(ArchivioProva::Leggi(strCopie + "/pacco.zip"), contenuto);
    QCOMPARE(banco.Doc().Percorso(), strCopie + "/pacco.zip");
    QVERIFY(!banco.Doc().SuFloppy());
    // After being brought back twice, the file is still on the floppy with the same bytes.
    QCOMPARE(FloppyImages::read(strDisco, QStringLiteral("pacco.zip")), contenuto);
}

// The window's command shows the archive at its new place: its flag, title and recent files
// follow it, the progress bar is reset, and the next command goes back.
void TestSpostamentoFloppy::comandoDellaFinestra()
{
    BancoFloppy banco;
    // No separate ApriDocumento follows: the bench's own Crea leaves the document open on the new
    // archive.
    QVERIFY(banco.Crea({{QStringLiteral("a.txt"), "andata e ritorno"}}));
    const QByteArray prima = ArchivioProva::Leggi(banco.strPercorso);
    const QString strDisco = banco.immagini.blank(QStringLiteral("disco.img"));
    QVERIFY(banco.unita.insertImage(strDisco));
    VistaListaProva vista(banco.Doc());

    QVERIFY(CSpostamentoFloppy(banco.Doc(), vista, banco.finestra).Esegui());
    QCOMPARE(banco.Doc().Percorso(), floppy);
    // Here the flag is set, while the application's move in limiteDiUnDischetto leaves it off. The
    // second Esegui depends on the document knowing that it is on the floppy.
    QVERIFY(banco.Doc().SuFloppy());
    QCOMPARE(banco.Doc().Titolo(), floppy);
    QCOMPARE(banco.finestra.m_nTitoli, 1);
    QVERIFY(banco.contesto.m_nAzzeramenti > 0);
    QCOMPARE(banco.contesto.m_aRecenti.value(0), floppy);
    // The list of open archives follows the document: the new path is in and the old one out, or
    // the hard disk's archive would still count as open.
    QVERIFY(banco.contesto.m_aAperti.contains(floppy));
    QVERIFY(!banco.contesto.m_aAperti.contains(banco.strPercorso));
    // The archive on the hard disk stays, so for a while there are two copies and the document is
    // on the one in the drive.
    QCOMPARE(ArchivioProva::Leggi(banco.strPercorso), prima);

    const QString strDestinazione = banco.cartella.filePath(QStringLiteral("ritorno"));
    QDir().mkpath(strDestinazione);
    banco.Rispondi({"percorso:" + strDestinazione});
    // The same call as before, now with the document on A:, so it asks for a folder and goes the
    // other way.
    QVERIFY(CSpostamentoFloppy(banco.Doc(), vista, banco.finestra).Esegui());
    QCOMPARE(banco.Doc().Percorso(), strDestinazione + "/pacco.zip");
    QVERIFY(!banco.Doc().SuFloppy());
    QCOMPARE(banco.NomiNelDocumento(), QStringList{"a.txt"});
}

void TestSpostamentoFloppy::comandoSuPiuDischi_data()
{
    QTest::addColumn<bool>("bUltimoDato");  // the last disk is given again when the window reads the set
    QTest::newRow("la finestra mostra i dischetti") << true;
    QTest::newRow("ultimo disco negato: di nuovo il disco fisso") << false;
}

// After the window's command has written a set, the window shows it from the floppies; when the
// set cannot be read there, the archive on the hard disk.
void TestSpostamentoFloppy::comandoSuPiuDischi()
{
    QFETCH(bool, bUltimoDato);
    BancoFloppy banco;
    QVERIFY(banco.Crea(
        {{QStringLiteral("a.bin"), randomBytes(1000000, 8)}, {QStringLiteral("b.bin"), randomBytes(900000, 9)}}));
    const QByteArray prima = ArchivioProva::Leggi(banco.strPercorso);
    const QStringList aDischi = banco.Vuoti(2);
    // The disk prompts of this document go to the operator, which has to be set before the command
    // asks for the first disk.
    banco.Doc().ImpostaInterazione(&banco.operatore);
    int nRichieste = 0;
    // The first two prompts are those of the writing; the third comes when the window opens the
    // finished set. In the second row only that one is cancelled, so the writing itself succeeds
    // both times.
    banco.operatore.scegli = [&](int nDisco, zip::DiskRequest) {
        ++nRichieste;
        return nRichieste > 2 && !bUltimoDato ? QString() : aDischi.value(nDisco - 1);
    };
    VistaListaProva vista(banco.Doc());

    QVERIFY(CSpostamentoFloppy(banco.Doc(), vista, banco.finestra).Esegui());
    // Volume 1, volume 2, then disk 2 again, where the directory of the set is. A cancelled prompt
    // is recorded too, so both rows give the same list.
    QCOMPARE(banco.operatore.Dischi(), (QList<int>{1, 2, 2}));
    QCOMPARE(ArchivioProva::Leggi(banco.strPercorso), prima);
    // The floppy path enters the recent files even when the window could not show the set, because
    // the set was written.
    QCOMPARE(banco.contesto.m_aRecenti.value(0), floppy);
    QCOMPARE(banco.contesto.m_attese.m_nVisibili, 0);
    // Whichever place it ends in, the document must be open and list both entries. A window with a
    // closed archive would be the result of giving up after the failed reading.
    QVERIFY(banco.Doc().ZipAperto());
    QCOMPARE(banco.NomiNelDocumento(), (QStringList{"a.bin", "b.bin"}));
    if (bUltimoDato) {
        QCOMPARE(banco.Doc().Percorso(), floppy);
        QCOMPARE(banco.Doc().ModoDischi(), zip::MultiDisk::spanned);
        QVERIFY(banco.Doc().SuFloppy());
        QVERIFY(banco.contesto.m_aAperti.contains(floppy));
    } else {
        // The document has gone back to the hard disk completely: path, flag and list of open
        // archives agree with each other.
        QCOMPARE(banco.Doc().Percorso(), banco.strPercorso);
        QVERIFY(!banco.Doc().SuFloppy());
        QVERIFY(banco.contesto.m_aAperti.contains(banco.strPercorso));
    }
}

// Changes would reach only a copy of the disk: an archive on the floppy is not changed.
void TestSpostamentoFloppy::floppyInSolaLettura()
{
    BancoFloppy banco;
    QVERIFY(ArchivioProva::Crea(banco.strPercorso, {{QStringLiteral("a.txt"), "a"}}));
    const QString strDisco = banco.immagini.blank(QStringLiteral("disco.img"));
    QVERIFY(FloppyImages::put(strDisco, ArchivioProva::Leggi(banco.strPercorso), QStringLiteral("pacco.zip")));
    const QByteArray prima = FloppyImages::contents(strDisco);
    QVERIFY(banco.unita.insertImage(strDisco));
    QVERIFY(banco.ApriDocumento(floppy));
    // The flag has to be set by opening from A: alone, as nothing about the image itself is
    // write-protected.
    QVERIFY(banco.Doc().SolaLettura());
    // The path shown for the archive is the one on the drive, not that of a local copy.
    QCOMPARE(banco.Doc().PercorsoZip(), floppy);
    const QString strNuovo = banco.cartella.filePath(QStringLiteral("nuovo.txt"));
    ArchivioProva::Scrivi(strNuovo, "nuovo");
    COperazioneAggiunta::Richiesta richiesta;
    richiesta.aFile = {strNuovo};
    // The operation is refused before anything is added: it returns false and tells the user that
    // the archive is read-only.
    QVERIFY(!COperazioneAggiunta(banco.Doc(), banco.contesto).Esegui(richiesta));
    VerificaMessaggio(banco.UltimoMessaggio(), platform::MessageIcon::Warning, Stringa(Testo::TitoloSolaLettura),
                      Stringa(Testo::ZipSolaLettura));
    // Closed before the comparison, so that a write put off until closing would be seen as well.
    banco.Doc().Chiudi();
    QCOMPARE(FloppyImages::contents(strDisco), prima);
}

void TestSpostamentoFloppy::comandiDelFileSulFloppy_data()
{
    QTest::addColumn<QString>("strComando");
    // Listed as mtools style paths with "A:/" in front. The end of the test cuts off those three
    // characters to read the files.
    QTest::addColumn<QStringList>("aSulDisco");  // what the floppy holds afterwards
    QTest::addColumn<bool>("bNellaCartella");    // a copy in the chosen folder
    QTest::newRow("sposta") << "sposta" << QStringList{} << true;
    QTest::newRow("copia") << "copia" << QStringList{"A:/pacco.zip"} << true;
    QTest::newRow("rinomina") << "rinomina" << QStringList{"A:/nuovo.zip"} << false;
    QTest::newRow("elimina") << "elimina" << QStringList{} << false;
    // No self-extracting program is made from an archive on the floppy, and the archive stays
    // where it was.
    QTest::newRow("autoestraente rifiutato") << "autoestraente" << QStringList{"A:/pacco.zip"} << false;
}

// The archive file's own commands act on the floppy through the drive.
void TestSpostamentoFloppy::comandiDelFileSulFloppy()
{
    QFETCH(QString, strComando);
    QFETCH(QStringList, aSulDisco);
    QFETCH(bool, bNellaCartella);
    BancoFloppy banco;
    QVERIFY(ArchivioProva::Crea(banco.strPercorso, {{QStringLiteral("a.txt"), "sul floppy"}}));
    const QByteArray contenuto = ArchivioProva::Leggi(banco.strPercorso);
    const QString strDisco = banco.immagini.blank(QStringLiteral("disco.img"));
    QVERIFY(FloppyImages::put(strDisco, contenuto, QStringLiteral("pacco.zip")));
    QVERIFY(banco.unita.insertImage(strDisco));
    QVERIFY(banco.ApriDocumento(floppy));
    banco.Doc().ImpostaFinestra(&banco.finestra);
    VistaListaProva vista(banco.Doc());
    CComandiFileArchivio comandi(banco.Doc(), vista, banco.finestra);
    const QString strCartella = banco.cartella.filePath(QStringLiteral("scelta"));
    QDir().mkpath(strCartella);

    if (strComando == QLatin1String("sposta") || strComando == QLatin1String("copia")) {
        banco.Rispondi({"percorso:" + strCartella});
        // Both commands lead the document to the chosen folder and pass the same checks here. The
        // difference is in aSulDisco: after "sposta" the disk is empty, after "copia" it still has
        // the archive.
        strComando == QLatin1String("sposta") ? comandi.Sposta() : comandi.Copia();
        QCOMPARE(banco.Doc().Percorso(), strCartella + "/pacco.zip");
        QCOMPARE(banco.NomiNelDocumento(), QStringList{"a.txt"});
    } else if (strComando == QLatin1String("rinomina")) {
        // The new name is given without a folder, so the archive stays on A: and the document
        // follows it there, open.
        banco.Rispondi({QStringLiteral("testo:nuovo.zip")});
        comandi.Rinomina();
        QCOMPARE(banco.Doc().Percorso(), QStringLiteral("A:\\nuovo.zip"));
        QVERIFY(banco.Doc().ZipAperto());
    } else if (strComando == QLatin1String("elimina")) {
        // Deleting asks first, and without this answer the file would stay. Afterwards there is
        // nothing left to show, so the view is closed.
        banco.Rispondi({QStringLiteral("si")});
        comandi.Elimina();
        QVERIFY(vista.m_bChiusa);
    } else {
        QVERIFY(!banco.Doc().CreaAutoscompattante({}, QStringLiteral("c:\\")));
        // On a system without drive letters this is a plain file name in the current folder, where
        // code that skips the drive would have left its file.
        QVERIFY(!QFileInfo::exists(QStringLiteral("A:\\pacco.exe")));
    }
    QCOMPARE(FloppyImages::files(strDisco), aSulDisco);
    for (const QString& strFile : aSulDisco)
        QCOMPARE(FloppyImages::read(strDisco, strFile.mid(3)), contenuto);
    // Reading a missing file has to give an empty array for the rows without a copy, so one line
    // covers both outcomes: the full contents, or nothing made in the folder.
    QCOMPARE(ArchivioProva::Leggi(strCartella + "/pacco.zip"), bNellaCartella ? contenuto : QByteArray());
}

// The full GUI application is used here, unlike in the other floppy tests, because the commands
// work with a window and a list view.
QTEST_MAIN(TestSpostamentoFloppy)
#include "tst_spostamento_floppy.moc"
