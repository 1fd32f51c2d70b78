// The document writes a self-extracting file: the built stub, the suggested folder field and the
// archive byte for byte, and keeps its archive open.

#include "BancoAutoestraente.h"
#include "StubResource.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

// Checks the self-extracting file that CreaAutoscompattante writes: 143360 bytes of stub, a 4-byte
// length, a 260-byte folder field and then the archive. The tests open an archive in the bench,
// have the document write the program and examine it as raw bytes, as a ZIP archive and through
// external tools. The refusal tests also check that the document keeps its archive open and that
// files already on disk stay as they were.
class TestCreaAutoscompattante : public QObject {
    Q_OBJECT
private slots:
    void layoutByteForByte_data();
    void layoutByteForByte();
    void theEmbeddedStubIsTheBuiltProgram();
    void theFileIsAProgram();
    void readersHonouringThePrefixListTheEntries();
    void pendingCommentsReachTheCopy();
    void emptyOutputPathIsDerived_data();
    void emptyOutputPathIsDerived();
    void folderThatDoesNotFitIsRefused_data();
    void folderThatDoesNotFitIsRefused();
    void outputThatCannotBeCreated_data();
    void outputThatCannotBeCreated();
    void failedWriteKeepsTheOldProgram();
};

void TestCreaAutoscompattante::layoutByteForByte_data()
{
    QTest::addColumn<QString>("cartella");
    QTest::newRow("drive-letter folder") << QStringLiteral("C:\\Out\\");
    QTest::newRow("linux folder") << QStringLiteral("/home/utente/Estratti/");
    QTest::newRow("no folder") << QString();
    // The length counts UTF-8 bytes, not characters: this folder has 11 characters but takes 12
    // bytes.
    QTest::newRow("non-ascii folder") << QStringLiteral("/srv/città/");
    // One slash and 258 letters make 259 bytes, which leaves one of the field's 260 for a closing
    // zero.
    QTest::newRow("259 bytes, the most that fits") << QStringLiteral("/") + QString(258, QLatin1Char('d'));
}

void TestCreaAutoscompattante::layoutByteForByte()
{
    QFETCH(QString, cartella);
    BancoAutoestraente banco;
    // The archive is made exactly 1000 bytes long, so the program's size can be given as a
    // constant: 144624 bytes in all.
    QVERIFY(BancoAutoestraente::CreaDiDimensione(banco.Zip(), BancoAutoestraente::VociTipiche(), 1000));
    const QByteArray archivio = ArchivioProva::Leggi(banco.Zip());
    QVERIFY(banco.ApriEsistente());

    QVERIFY(banco.doc.CreaAutoscompattante(banco.Exe(), cartella));

    const QByteArray file = ArchivioProva::Leggi(banco.Exe());
    QCOMPARE(file.size(), 143360 + 4 + 260 + 1000);
    QFile stub(StubResource::path());
    QVERIFY(stub.open(QIODevice::ReadOnly));
    QCOMPARE(file.left(143360), stub.readAll());
    const QByteArray utf8 = cartella.toUtf8();
    const auto nLunghezza = static_cast<quint32>(utf8.size());
    // The length is stored lowest byte first: 259 is 0x0103 and gives 3, 1, 0, 0. Two bytes are
    // enough for any folder that fits, so the upper two are zero.
    const char lunghezza[4] = {static_cast<char>(nLunghezza & 0xFF), static_cast<char>(nLunghezza >> 8), 0, 0};
    QCOMPARE(file.mid(143360, 4), QByteArray(lunghezza, 4));
    QCOMPARE(file.mid(143364, utf8.size()), utf8);
    // The rest of the field must be filled with zeros: one byte for the longest folder, all 260
    // when there is none.
    QCOMPARE(file.mid(143364 + utf8.size(), 260 - utf8.size()), QByteArray(260 - utf8.size(), '\0'));
    // The archive as it lies on disk, its directory's offsets counted from the start of the program.
    const qsizetype nDirectory = archivio.indexOf(QByteArray("PK\x01\x02", 4));
    QCOMPARE(file.size() - 143624, archivio.size());
    // Only the part before the directory can be equal byte for byte. In the directory the offsets
    // are 143624 higher than in the archive, so beyond this point just the size is compared.
    QCOMPARE(file.mid(143624, nDirectory), archivio.left(nDirectory));
    QVERIFY(banco.doc.ZipAncoraAperto());
    QVERIFY(banco.doc.ZipAperto());
    QCOMPARE(banco.doc.NumeroFile(), 4);
}

void TestCreaAutoscompattante::theEmbeddedStubIsTheBuiltProgram()
{
    QFile stub(StubResource::path());
    QVERIFY(stub.open(QIODevice::ReadOnly));
    const QByteArray programma = ArchivioProva::Leggi(QStringLiteral(KERBO_PROGRAM_DIR "/autoestro"));
    // The folder field is looked for at this fixed position, so a stub of any other size would
    // shift everything that follows it.
    QCOMPARE(programma.size(), StubTrailer::StubSize);
    QCOMPARE(stub.readAll(), programma);
}

void TestCreaAutoscompattante::theFileIsAProgram()
{
    BancoAutoestraente banco;
    QVERIFY(banco.Apri());
    QVERIFY(banco.doc.CreaAutoscompattante(banco.Exe(), QStringLiteral("/srv/")));
    const QFileInfo info(banco.Exe());
    // isExecutable asks whether the current user may run the file; the next line looks at the
    // owner's permission itself.
    QVERIFY(info.isExecutable());
    QVERIFY(info.permissions().testFlag(QFileDevice::ExeOwner));
    // The literal is split because E is a hexadecimal digit: written in one piece, the escape
    // would swallow it and no longer mean 0x7f.
    QCOMPARE(ArchivioProva::Leggi(banco.Exe()).left(4), QByteArray("\x7f"
                                                                   "ELF"));
}

void TestCreaAutoscompattante::readersHonouringThePrefixListTheEntries()
{
    BancoAutoestraente banco;
    QVERIFY(banco.Apri());
    QVERIFY(banco.doc.CreaAutoscompattante(banco.Exe(), QStringLiteral("C:\\Out\\")));

    const QStringList aAttese = BancoAutoestraente::Voci(banco.Zip());
    // Without this count, two lists that both came back empty would compare as equal.
    QCOMPARE(aAttese.size(), 4);
    QCOMPARE(BancoAutoestraente::Voci(banco.Exe()), aAttese);

    // The offsets count from the start of the program: the peers read it without a warning.
    QByteArray elenco;
    const int nUscita = ArchivioProva::Esegui(QStringLiteral("unzip"), {QStringLiteral("-l"), banco.Exe()}, &elenco);
    // -1 means that the tool could not be started. Skipping ends the test here, after the lists
    // have already been compared without external tools.
    if (nUscita == -1)
        QSKIP("unzip is not installed");
    QVERIFY2(nUscita == 0, elenco.constData());
    for (const char* pNome : {"leggimi.txt", "docs/", "docs/img/logo.bin", "docs/nota.txt"})
        QVERIFY2(elenco.contains(pNome), elenco.constData());
    // The leading space keeps a total such as 14 files from matching.
    QVERIFY2(elenco.contains(" 4 files"), elenco.constData());
    QByteArray prova;
    const int nProva = ArchivioProva::Esegui(QStringLiteral("unzip"), {QStringLiteral("-t"), banco.Exe()}, &prova);
    QVERIFY2(nProva == 0 && prova.contains("No errors detected"), prova.constData());
    // Told it is a ZIP archive: by the name alone 7zz would look for a Windows program first.
    const int n7zz = ArchivioProva::Esegui(QStringLiteral("7zz"),
                                           {QStringLiteral("t"), QStringLiteral("-tzip"), banco.Exe()}, &prova);
    // 7zz is optional, so -1 passes. When it does run, a warning in its output fails the test even
    // if the exit code is 0.
    QVERIFY2(n7zz == -1 || (n7zz == 0 && !prova.contains("WARNING")), prova.constData());
}

void TestCreaAutoscompattante::pendingCommentsReachTheCopy()
{
    BancoAutoestraente banco;
    QVERIFY(banco.Apri());
    // The comment is set in the open document and not saved by the test, so the copy can only get
    // it from the document.
    banco.doc.ImpostaCommentoZip(QStringLiteral("Commento nuovo"));
    QVERIFY(banco.doc.CreaAutoscompattante(banco.Exe(), {}));

    zip::Archive copia;
    // Opens the written program itself as an archive, apart from the document, which still has its
    // own open.
    copia.open(banco.Exe().toStdString(), zip::OpenMode::readOnly);
    QCOMPARE(QString::fromStdString(copia.archiveComment()), QStringLiteral("Commento nuovo"));
    copia.close();
    // Writing the copy must not use up the comment in the document.
    QCOMPARE(banco.doc.CommentoZip(), QStringLiteral("Commento nuovo"));
}

void TestCreaAutoscompattante::emptyOutputPathIsDerived_data()
{
    QTest::addColumn<QString>("archivio");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("zip") << QStringLiteral("/data/pack.zip") << QStringLiteral("/data/pack.exe");
    QTest::newRow("upper case") << QStringLiteral("/data/PACK.ZIP") << QStringLiteral("/data/PACK.exe");
    // The last four characters go, whether or not they are an extension: "archivio" loses "ivio"
    // and becomes "arch.exe".
    QTest::newRow("four characters cut whatever they are")
        << QStringLiteral("/d/archivio") << QStringLiteral("/d/arch.exe");
    // With only three characters nothing is left of the name, and the result is the bare
    // extension.
    QTest::newRow("shorter than four") << QStringLiteral("a.z") << QStringLiteral(".exe");
}

void TestCreaAutoscompattante::emptyOutputPathIsDerived()
{
    QFETCH(QString, archivio);
    QFETCH(QString, atteso);
    QCOMPARE(CKerboDoc::NomeAutoscompattante(archivio), atteso);
}

void TestCreaAutoscompattante::folderThatDoesNotFitIsRefused_data()
{
    QTest::addColumn<QString>("cartella");
    // One slash and 259 letters fill all 260 bytes, with no room for the closing zero.
    QTest::newRow("260 bytes") << QStringLiteral("/") + QString(259, QLatin1Char('d'));
    // 131 characters would fit, but each è takes two bytes in UTF-8: 1 + 130 * 2 = 261.
    QTest::newRow("fewer characters, more bytes") << QStringLiteral("/") + QString(130, QChar(0x00E8));
}

void TestCreaAutoscompattante::folderThatDoesNotFitIsRefused()
{
    QFETCH(QString, cartella);
    BancoAutoestraente banco;
    QVERIFY(banco.Apri());
    QVERIFY(!banco.doc.CreaAutoscompattante(banco.Exe(), cartella));
    // The refusal must come before the output file is created, or an empty one would be left
    // behind.
    QVERIFY(!QFileInfo::exists(banco.Exe()));
    QVERIFY(banco.doc.ZipAncoraAperto());
    QCOMPARE(banco.doc.NumeroFile(), 4);
}

void TestCreaAutoscompattante::outputThatCannotBeCreated_data()
{
    QTest::addColumn<QString>("uscita");
    QTest::newRow("missing folder") << QStringLiteral("manca/pack.exe");
    // The empty path makes the document derive pack.exe, the name under which the test puts a
    // folder.
    QTest::newRow("a folder") << QString();
    QTest::newRow("the archive itself") << QStringLiteral("pack.zip");
    // Leads to the same archive although the text differs, so comparing the paths as strings would
    // not catch it. The test makes the folder "sotto" so that the path can be resolved.
    QTest::newRow("the archive by another name") << QStringLiteral("./sotto/../pack.zip");
}

void TestCreaAutoscompattante::outputThatCannotBeCreated()
{
    QFETCH(QString, uscita);
    BancoAutoestraente banco;
    QVERIFY(banco.Apri());
    QVERIFY(QDir(banco.cartella.path()).mkdir(QStringLiteral("sotto")));
    // Kept for comparison: in the last two rows the output would overwrite the very archive being
    // read.
    const QByteArray archivio = ArchivioProva::Leggi(banco.Zip());
    // An empty name is derived; a folder in its place cannot be written.
    QVERIFY(uscita.isEmpty() ? QDir(banco.cartella.path()).mkdir(QStringLiteral("pack.exe")) : true);

    // An empty path is passed on as it is, because joining it to the bench's folder would no
    // longer leave it empty.
    QVERIFY(!banco.doc.CreaAutoscompattante(uscita.isEmpty() ? uscita : banco.Percorso(uscita), {}));
    QCOMPARE(ArchivioProva::Leggi(banco.Zip()), archivio);
    QVERIFY(banco.doc.ZipAncoraAperto());
    QCOMPARE(banco.doc.NumeroFile(), 4);
}

// A write that fails halfway (a full disk) leaves the program that had the name as it was, and
// nothing half-written beside it.
void TestCreaAutoscompattante::failedWriteKeepsTheOldProgram()
{
    BancoAutoestraente banco;
    QVERIFY(banco.Apri());
    ArchivioProva::Scrivi(banco.Exe(), "il programma di prima");
    // Hidden files are listed too, so that a temporary file with a leading dot would also be
    // noticed afterwards.
    const QStringList aPrima = QDir(banco.cartella.path()).entryList(QDir::Files | QDir::Hidden);
    {
        struct rlimit vecchio {};
        ::getrlimit(RLIMIT_FSIZE, &vecchio);
        // Going over the file size limit raises SIGXFSZ, which ends the process by default. With
        // the signal ignored, the write just fails and the document can deal with the error.
        const auto gestore = std::signal(SIGXFSZ, SIG_IGN);
        // 100000 bytes is less than the stub's 143360, so writing breaks off inside the stub. Only
        // the soft limit is lowered; the hard one stays, which allows the old value to be restored
        // below.
        const struct rlimit limite = {100000, vecchio.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limite);
        QVERIFY(!banco.doc.CreaAutoscompattante(banco.Exe(), {}));
        ::setrlimit(RLIMIT_FSIZE, &vecchio);
        // Restored after the limit, so that the default action is not back while the low limit
        // still holds.
        std::signal(SIGXFSZ, gestore);
    }
    QCOMPARE(ArchivioProva::Leggi(banco.Exe()), QByteArray("il programma di prima"));
    // The same names as before the attempt: no partial file has been left in the folder.
    QCOMPARE(QDir(banco.cartella.path()).entryList(QDir::Files | QDir::Hidden), aPrima);
    QVERIFY(banco.doc.ZipAncoraAperto());
}

QTEST_MAIN(TestCreaAutoscompattante)
#include "tst_crea_autoscompattante.moc"
