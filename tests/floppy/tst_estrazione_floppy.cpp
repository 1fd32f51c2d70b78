// Extracting onto the drive A: and merging an archive that is on it, on 1.44 MB floppy images:
// files and folders land on the disk, the overwrite question looks at the disk, a disk that
// refuses the files fails the extraction with the reason, and nothing stays in the staging folder.
#include "ArchivioProva.h"
#include "BancoFloppy.h"
#include "CEsitoOperazione.h"
#include "COperazioneAggiunta.h"
#include "COperazioneEstrazione.h"
#include "PrivateRuntime.h"
#include "Testi.h"
#include "ZipTestSupport.h"

#include <QDir>
#include <QTest>

namespace {

// The order matters: selezioneSulDischetto picks entries by their position here, and
// dischettoCheRifiuta needs the small texts to come before the big file. The random bytes depend
// only on size and seed, so the tests call randomBytes again with 40000 and 3 to get the expected
// contents.
QList<VoceProva> VociDelPacco()
{
    return {{QStringLiteral("leggimi.txt"), "leggimi"},
            {QStringLiteral("Docs/nota.txt"), "una nota"},
            {QStringLiteral("Docs/Vuota/"), {}},
            {QStringLiteral("Docs/Foto/mare.bin"), ZipTestSupport::randomBytes(40000, 3)}};
}

// What is left in the private temporary folder besides the folders a run always has.
QStringList RestiInTemporanea()
{
    // The name filter leaves out whatever else the temporary folder holds, so an empty list means
    // that no staging entry, file or folder, was left behind.
    return QDir(platform::PrivateRuntime::temporaryFolder())
        .entryList({QStringLiteral("verso-floppy-*")}, QDir::AllEntries | QDir::Hidden);
}

QString FloppyPath(const QString& strSulDisco)
{
    // replace() changes the string in place, so it works on a copy of the argument:
    // "Docs/nota.txt" becomes "A:\Docs\nota.txt".
    return QStringLiteral("A:\\") + QString(strSulDisco).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

// The merge as the front ends run it, without a report.
CEsitoOperazione Unisci(BancoFloppy& banco, const QString& strAltro)
{
    COperazioneAggiunta::Richiesta richiesta;
    richiesta.strAltroZip = strAltro;
    // The archive open in the bench is the one that grows; strAltro is only the source and may be
    // a path on the drive A:.
    return COperazioneAggiunta(banco.Doc(), banco.contesto).Esegui(richiesta);
}

}  // namespace

// Each test makes its own BancoFloppy, which installs its drive as the current one and removes it
// when destroyed. Two benches alive at once would therefore disturb each other. Results are read
// back from the image file with FloppyImages, so a test sees what reached the disk and not just
// what the operation reports.
class TestEstrazioneFloppy : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void estraiTuttoSulDischetto_data();
    void estraiTuttoSulDischetto();
    void selezioneSulDischetto();
    void sovrascritturaGuardaIlDischetto_data();
    void sovrascritturaGuardaIlDischetto();
    void dischettoCheRifiuta_data();
    void dischettoCheRifiuta();
    void unisciUnoZipDelDischetto();
    void dischettoSenzaDirectoryChiedeIlDisco();
};

void TestEstrazioneFloppy::initTestCase()
{
    // Asking for the version changes nothing and shows whether the tool can run. A failure in
    // initTestCase makes QtTest skip the other tests, so a missing tool gives this one message
    // instead of a failure in each of them.
    QVERIFY2(FloppyImages::runTool(QStringLiteral("mformat"), {QStringLiteral("--version")}),
             "mtools is missing: scripts/ensure-deps installs it");
}

void TestEstrazioneFloppy::estraiTuttoSulDischetto_data()
{
    QTest::addColumn<QString>("strDestinazione");
    // The same place as seen from inside the image: either empty or ending in a slash, so that the
    // test can put it directly before an entry's name.
    QTest::addColumn<QString>("strSulDisco");
    QTest::newRow("cartella nuova") << QStringLiteral("A:\\Fuori\\Qui") << QStringLiteral("Fuori/Qui/");
    // The lower-case letter must reach the same drive, and the names reported must still begin
    // with "A:\".
    QTest::newRow("radice") << QStringLiteral("a:\\") << QString();
}

void TestEstrazioneFloppy::estraiTuttoSulDischetto()
{
    QFETCH(QString, strDestinazione);
    QFETCH(QString, strSulDisco);
    BancoFloppy banco;
    QVERIFY(banco.Crea(VociDelPacco()));
    const QString strImmagine = banco.immagini.blank(QStringLiteral("a.img"));
    QVERIFY(banco.unita.insertImage(strImmagine));

    const CEsitoOperazione esito = banco.Doc().EstraiTutto(strDestinazione, true);
    QVERIFY(esito.Riuscita());
    QVERIFY(!esito.Interrotta());
    // The pack has four entries but only three are files; the empty folder Docs/Vuota/ adds
    // nothing to the count.
    QCOMPARE(esito.Fatti().size(), 3);
    // Kerbo's own form of names on the drive A:.
    QVERIFY(esito.Fatti().contains(FloppyPath(strSulDisco + QStringLiteral("Docs/Foto/mare.bin"))));
    QCOMPARE(FloppyImages::read(strImmagine, strSulDisco + QStringLiteral("leggimi.txt")), QByteArray("leggimi"));
    QCOMPARE(FloppyImages::read(strImmagine, strSulDisco + QStringLiteral("Docs/nota.txt")), QByteArray("una nota"));
    QCOMPARE(FloppyImages::read(strImmagine, strSulDisco + QStringLiteral("Docs/Foto/mare.bin")),
             ZipTestSupport::randomBytes(40000, 3));
    // The empty folder of the archive is made on the disk too.
    QVERIFY(FloppyImages::files(strImmagine, strSulDisco + QStringLiteral("Docs"))
                .contains(QStringLiteral("A:/") + strSulDisco + QStringLiteral("Docs/Vuota/")));
    // The overwrite question would be recorded as a "dialogo"; on a blank disk no name is taken,
    // so none may appear.
    QVERIFY(banco.Mostrati(QStringLiteral("dialogo")).isEmpty());
    QCOMPARE(RestiInTemporanea(), QStringList());
    // Nothing of it lands on the hard disk under a folder named after the drive.
    QVERIFY(!QFileInfo::exists(strDestinazione));
}

void TestEstrazioneFloppy::selezioneSulDischetto()
{
    BancoFloppy banco;
    QVERIFY(banco.Crea(VociDelPacco()));
    const QString strImmagine = banco.immagini.blank(QStringLiteral("a.img"));
    QVERIFY(banco.unita.insertImage(strImmagine));

    // "Docs/nota.txt" and the contents of "Docs/Foto", chosen in the folder "Docs".
    banco.Doc().ImpostaCartellaCorrente(QStringLiteral("Docs/"));
    // With "Docs/" as the current folder, names are written relative to it: "Docs/Foto/mare.bin"
    // lands as "Scelti/Foto/mare.bin", without "Docs".
    COperazioneEstrazione::Richiesta richiesta;
    richiesta.strDestinazione = QStringLiteral("A:\\Scelti");
    richiesta.bSelezione = true;
    // Positions in VociDelPacco counted from 0: 1 is "Docs/nota.txt", and 3, "Docs/Foto/mare.bin",
    // stands for the folder that holds it.
    richiesta.aFile = {1};
    richiesta.aContenutoCartelle = {3};
    richiesta.rapporto = COperazioneEstrazione::Rapporto::Completo;
    const CEsitoOperazione esito = COperazioneEstrazione(banco.Doc(), banco.contesto).Esegui(richiesta);
    QVERIFY(esito.Riuscita());
    QCOMPARE(FloppyImages::read(strImmagine, QStringLiteral("Scelti/nota.txt")), QByteArray("una nota"));
    QCOMPARE(FloppyImages::read(strImmagine, QStringLiteral("Scelti/Foto/mare.bin")),
             ZipTestSupport::randomBytes(40000, 3));
    // leggimi.txt has contents in the pack, so an empty read shows that the unselected file was
    // not extracted.
    QVERIFY(FloppyImages::read(strImmagine, QStringLiteral("Scelti/leggimi.txt")).isEmpty());
    // The success message names the destination as it was typed.
    VerificaMessaggio(banco.UltimoMessaggio(), platform::MessageIcon::Information, CContestoApplicazione::Didascalia(),
                      Stringa(Testo::ZipEstratto) + QStringLiteral("A:\\Scelti"));
}

void TestEstrazioneFloppy::sovrascritturaGuardaIlDischetto_data()
{
    QTest::addColumn<QString>("strRisposta");
    QTest::addColumn<QByteArray>("atteso");
    QTest::newRow("sì sostituisce") << QStringLiteral("si") << QByteArray("leggimi");
    QTest::newRow("no lascia il file del dischetto") << QStringLiteral("no") << QByteArray("vecchio");
}

void TestEstrazioneFloppy::sovrascritturaGuardaIlDischetto()
{
    QFETCH(QString, strRisposta);
    QFETCH(QByteArray, atteso);
    BancoFloppy banco;
    QVERIFY(banco.Crea(VociDelPacco()));
    const QString strImmagine = banco.immagini.blank(QStringLiteral("a.img"));
    // FAT ignores case: "LEGGIMI.TXT" on the disk is the archive's "leggimi.txt".
    QVERIFY(FloppyImages::put(strImmagine, "vecchio", QStringLiteral("LEGGIMI.TXT")));
    QVERIFY(banco.unita.insertImage(strImmagine));
    // The answer is queued before the extraction starts, because the question comes up while
    // EstraiTutto is running.
    banco.Rispondi({strRisposta});

    // Keeping the old file is a valid choice and not a failure: the extraction succeeds with
    // either answer.
    QVERIFY(banco.Doc().EstraiTutto(QStringLiteral("A:\\"), true).Riuscita());
    const QList<platform::ShownDialog> aDomande = banco.Mostrati(QStringLiteral("dialogo"));
    // Only leggimi.txt is already on the disk, so there is exactly one question. It shows the
    // archive's spelling of the name, not the upper case of the disk.
    QCOMPARE(aDomande.size(), 1);
    QVERIFY(aDomande.at(0).text.startsWith(QStringLiteral("A:\\leggimi.txt\n")));
    QCOMPARE(FloppyImages::read(strImmagine, QStringLiteral("leggimi.txt")), atteso);
    // A "no" skips just the file asked about; the entries after it are still extracted.
    QCOMPARE(FloppyImages::read(strImmagine, QStringLiteral("Docs/nota.txt")), QByteArray("una nota"));
}

void TestEstrazioneFloppy::dischettoCheRifiuta_data()
{
    QTest::addColumn<QString>("strDisco");
    QTest::addColumn<QString>("strMotivo");
    QTest::newRow("protetto da scrittura") << QStringLiteral("protetto") << Stringa(Testo::FloppyProtetto);
    QTest::newRow("lettore vuoto") << QStringLiteral("manca") << QStringLiteral("Nel lettore A: non c'è un dischetto.");
    // The reason names the file that did not fit, so this row depends on mare.bin being the one
    // that fills the disk.
    QTest::newRow("dischetto pieno") << QStringLiteral("pieno")
                                     << QStringLiteral("Il dischetto è pieno: \"A:\\Docs\\Foto\\mare.bin\" non è "
                                                       "stato scritto.");
}

// Three disks that cannot take the files must end alike: the extraction is interrupted, the last
// failure gives the reason, the staging folder is emptied and the source archive stays open and
// unchanged.
void TestEstrazioneFloppy::dischettoCheRifiuta()
{
    QFETCH(QString, strDisco);
    QFETCH(QString, strMotivo);
    BancoFloppy banco;
    QVERIFY(banco.Crea(VociDelPacco()));
    const QByteArray prima = ArchivioProva::Leggi(banco.strPercorso);
    QString strImmagine;
    if (strDisco == QLatin1String("protetto"))
        strImmagine = banco.immagini.readOnly(QStringLiteral("a.img"));
    else if (strDisco == QLatin1String("pieno"))
        strImmagine = banco.immagini.filledTo(QStringLiteral("a.img"), 20000);
    else
        strImmagine = banco.immagini.path(QStringLiteral("nessuno.img"));
    // insertImage accepts even the path of an image that does not exist, so the "manca" row gets
    // as far as the extraction and fails there.
    QVERIFY(banco.unita.insertImage(strImmagine));

    const CEsitoOperazione esito = banco.Doc().EstraiTutto(QStringLiteral("A:\\"), true);
    QVERIFY(esito.Interrotta());
    QVERIFY(!esito.Fallimenti().isEmpty());
    // The last failure is the one that stopped the run, so the reason is looked for there and not
    // in the first.
    QCOMPARE(esito.Fallimenti().constLast().strMotivo, strMotivo);
    QCOMPARE(esito.Fallimenti().constLast().causa, CausaFallimento::ScritturaImpossibile);
    // What fitted before the disk filled up is there; nothing is counted past it.
    if (strDisco == QLatin1String("pieno")) {
        // nota.txt comes before mare.bin in the pack and is small enough for the space left, so it
        // is whole on the disk although the run failed.
        QCOMPARE(FloppyImages::read(strImmagine, QStringLiteral("Docs/nota.txt")), QByteArray("una nota"));
        QVERIFY(!esito.Fatti().contains(QStringLiteral("A:\\Docs\\Foto\\mare.bin")));
    } else {
        QVERIFY(esito.Fatti().isEmpty());
    }
    QCOMPARE(RestiInTemporanea(), QStringList());
    QCOMPARE(ArchivioProva::Leggi(banco.strPercorso), prima);
    QVERIFY(banco.Doc().ZipAperto());
}

void TestEstrazioneFloppy::unisciUnoZipDelDischetto()
{
    BancoFloppy banco;
    QVERIFY(banco.Crea({{QStringLiteral("mio.txt"), "mio"}}));
    const QString strAltro = banco.cartella.filePath(QStringLiteral("altro.zip"));
    QVERIFY(
        ArchivioProva::Crea(strAltro, {{QStringLiteral("suo.txt"), "suo"}, {QStringLiteral("Sotto/due.txt"), "2"}}));
    const QString strImmagine = banco.immagini.blank(QStringLiteral("a.img"));
    // The floppy gets a copy; the original on the hard disk stays as the reference for the check
    // that the merge left the disk's archive alone.
    QVERIFY(FloppyImages::put(strImmagine, ArchivioProva::Leggi(strAltro), QStringLiteral("altro.zip")));
    QVERIFY(banco.unita.insertImage(strImmagine));

    QVERIFY(Unisci(banco, QStringLiteral("A:\\altro.zip")).Riuscita());
    QStringList aNomi = ProvaFileArchivio::NomiNelFile(banco.strPercorso);
    // Sorting makes the check independent of the order in which the merge adds entries. The
    // comparison is case-sensitive, so "Sotto" comes before "mio.txt".
    aNomi.sort();
    QCOMPARE(aNomi,
             (QStringList{QStringLiteral("Sotto\\due.txt"), QStringLiteral("mio.txt"), QStringLiteral("suo.txt")}));
    // The disk's archive is only read.
    QCOMPARE(FloppyImages::read(strImmagine, QStringLiteral("altro.zip")), ArchivioProva::Leggi(strAltro));
    // A name that is not on the disk must make the merge fail; the disk is still in the drive, so
    // the missing file is the only difference.
    QVERIFY(!Unisci(banco, QStringLiteral("A:\\manca.zip")).Riuscita());
}

// On the drive A: a missing directory may be a disk of a set that is not the last: the archive
// keeps the retry question and is not read from its entries' headers.
void TestEstrazioneFloppy::dischettoSenzaDirectoryChiedeIlDisco()
{
    BancoFloppy banco;
    QVERIFY(banco.Crea({{QStringLiteral("uno.txt"), "uno"}, {QStringLiteral("due.txt"), "due"}}));
    const QByteArray intero = ArchivioProva::Leggi(banco.strPercorso);
    const QString strImmagine = banco.immagini.blank(QStringLiteral("a.img"));
    // "PK\x01\x02" opens each record of a ZIP central directory. The entries' contents are too
    // short to hold it, so the first match is where the directory starts, and the cut keeps both
    // entries with their own headers but no directory.
    QVERIFY(FloppyImages::put(strImmagine, intero.left(intero.indexOf(QByteArray("PK\x01\x02", 4))),
                              QStringLiteral("tagliato.zip")));
    QVERIFY(banco.unita.insertImage(strImmagine));
    // "si" tries again on the same disk, which brings the question back; "no" then gives up. That
    // makes two questions followed by the message that the archive cannot be read.
    banco.Rispondi({QStringLiteral("si"), QStringLiteral("no")});
    QVERIFY(!banco.ApriDocumento(QStringLiteral("A:\\tagliato.zip")));
    QStringList aTesti;
    for (const platform::ShownDialog& mostrato : banco.Mostrati(QStringLiteral("messaggio")))
        aTesti << mostrato.text;
    QCOMPARE(aTesti, (QStringList{Stringa(Testo::RiprovaDirectory), Stringa(Testo::RiprovaDirectory),
                                  Stringa(Testo::ZipIlleggibile)}));
    // Both entries are still whole in the cut file, so a recovery from their headers would have
    // had something to find; it must not be tried here.
    QVERIFY(!banco.Doc().Recuperato());
}

QTEST_MAIN(TestEstrazioneFloppy)
#include "tst_estrazione_floppy.moc"
