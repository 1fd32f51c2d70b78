// Archives whose names do not say their code page, through the front ends: the verb lines of the
// real kerbo, its option "--codifica=", and the command "Codifica dei nomi…" of the window.

#include "AmbienteProva.h"
#include "CCodificaNomi.h"
#include "CComandoCodificaNomi.h"
#include "CKerboDoc.h"
#include "KerboReale.h"
#include "RawZipBuilder.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

#include <iconv.h>

namespace {

// iconv_open wants the target page first, so the two names change places on the way. The buffer
// allows four bytes for each input byte plus 8, and iconv lowers nOut by what it writes: 10 bytes
// in give 48 of room, and 10 written leave nOut at 38, so the result is cut to 10.
QByteArray Converti(const QByteArray& testo, const char* pDa, const char* pA)
{
    iconv_t cd = iconv_open(pA, pDa);
    QByteArray uscita(testo.size() * 4 + 8, '\0');
    char* pIn = const_cast<char*>(testo.data());
    char* pOut = uscita.data();
    size_t nIn = static_cast<size_t>(testo.size());
    size_t nOut = static_cast<size_t>(uscita.size());
    iconv(cd, &pIn, &nIn, &pOut, &nOut);
    iconv_close(cd);
    uscita.truncate(uscita.size() - static_cast<qsizetype>(nOut));
    return uscita;
}

QByteArray Codifica(const QString& strNome, const char* pCodifica)
{
    return Converti(strNome.toUtf8(), "UTF-8", pCodifica);
}

// An archive as a tool of that code page writes it: names without the UTF-8 flag, made on DOS
// (or on Unix for UTF-8).
void ScriviArchivio(const QString& strPercorso, const QStringList& aNomi, const char* pCodifica)
{
    RawZipBuilder builder;
    for (const QString& strNome : aNomi) {
        RawZipBuilder::Entry voce;
        voce.name = Codifica(strNome, pCodifica);
        voce.content = strNome.toUtf8();
        // The high byte of this field names the system that made the entry: 3 is Unix, 0 is DOS.
        // UTF-8 names therefore get 788, the other pages plain 20, with the same format version in
        // the low byte.
        voce.versionMadeBy = qstrcmp(pCodifica, "UTF-8") == 0 ? (3 << 8) | 20 : 20;
        builder.add(voce);
    }
    QFile file(strPercorso);
    // QVERIFY expands to a bare return, so this helper has to be void, and a failure here leaves
    // the helper but not the test that called it.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(builder.build());
}

// Gives paths relative to the folder with "/" between the parts, and leaves out the folders
// themselves. The walk has no promised order, hence the sort; expected names go through Ordinati
// to match.
QStringList FileSotto(const QString& strCartella)
{
    QStringList aFile;
    QDirIterator it(strCartella, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        aFile << QDir(strCartella).relativeFilePath(it.next());
    aFile.sort();
    return aFile;
}

QStringList Ordinati(QStringList aNomi)
{
    aNomi.sort();
    return aNomi;
}

// The order counts: commandReadsTheNamesAgain takes russo[1] as entry 1 of the archive and
// compares the whole list unsorted.
const QStringList russo = {"Документы/Отчёт за 2020 год.doc", "Привет мир.txt", "Фотографии/лето на даче.jpg"};

}  // namespace

class TestCodificaNomi : public QObject {
    Q_OBJECT
private slots:
    void verbExtractsEveryNameRight_data();
    void verbExtractsEveryNameRight();
    void optionNamesTheCodePage();
    void commandReadsTheNamesAgain();
};

void TestCodificaNomi::verbExtractsEveryNameRight_data()
{
    QTest::addColumn<QStringList>("nomi");
    QTest::addColumn<QByteArray>("codifica");
    QTest::newRow("CP850 Italian") << QStringList{"CITTÀ E PAESI.txt", "perché/così è.doc", "caffè.jpg"}
                                   << QByteArray("CP850");
    QTest::newRow("CP866 Russian") << russo << QByteArray("CP866");
    QTest::newRow("CP1251 Russian") << russo << QByteArray("CP1251");
    // In CP932 the second byte of 表 is 0x5C, the value of a backslash, so looking for separators
    // before decoding would split the last name.
    QTest::newRow("Shift-JIS") << QStringList{"テスト/日本語のファイル.txt", "写真/夏休み.jpg", "表示.doc"}
                               << QByteArray("CP932");
    QTest::newRow("GBK") << QStringList{"中文文件夹/测试文件.txt", "照片/夏天.jpg", "文档.doc"} << QByteArray("GBK");
    QTest::newRow("UTF-8 without the flag")
        << QStringList{"città/perché.txt", "Документы.doc", "日本語.txt"} << QByteArray("UTF-8");
}

void TestCodificaNomi::verbExtractsEveryNameRight()
{
    QFETCH(QStringList, nomi);
    QFETCH(QByteArray, codifica);
    AmbienteProva ambiente;
    QTemporaryDir cartella;
    const QString strZip = cartella.filePath("nomi.zip");
    ScriviArchivio(strZip, nomi, codifica.constData());
    const QString strFuori = cartella.filePath("fuori");

    const EsecuzioneKerbo esecuzione = EseguiKerbo(QStringLiteral(KERBO_PROGRAM_DIR "/kerbo"),
                                                   {"?EstraiPath?" + strFuori + "?" + strZip + "?"}, {"no", "ok"});

    QCOMPARE(esecuzione.nUscita, 0);
    QCOMPARE(FileSotto(strFuori), Ordinati(nomi));
}

void TestCodificaNomi::optionNamesTheCodePage()
{
    AmbienteProva ambiente;
    QTemporaryDir cartella;
    const QString strZip = cartella.filePath("russo.zip");
    ScriviArchivio(strZip, russo, "CP866");
    const QString strFuori = cartella.filePath("fuori");
    const QString strRiga = "?EstraiPath?" + strFuori + "?" + strZip + "?";
    const QString strKerbo = QStringLiteral(KERBO_PROGRAM_DIR "/kerbo");

    // Read in CP1251 as asked, whatever the detection would find.
    EsecuzioneKerbo esecuzione = EseguiKerbo(strKerbo, {"--codifica=cp1251", strRiga}, {"no", "ok"});
    QCOMPARE(esecuzione.nUscita, 0);
    // The expected names are the CP866 bytes taken as CP1251: П is written as 0x8F, which CP1251
    // shows as Џ. A name with a capital Ш would not do here, since its CP866 byte 0x98 has no
    // character in CP1251.
    QStringList aAttesi;
    for (const QString& strNome : russo)
        aAttesi << QString::fromUtf8(Converti(Codifica(strNome, "CP866"), "CP1251", "UTF-8"));
    QCOMPARE(FileSotto(strFuori), Ordinati(aAttesi));

    // FileSotto lists whatever lies below the folder, so the misread files of the first run must
    // go before the second one is compared.
    QDir(strFuori).removeRecursively();
    esecuzione = EseguiKerbo(strKerbo, {"--codifica=CP866", strRiga}, {"no", "ok"});
    QCOMPARE(esecuzione.nUscita, 0);
    QCOMPARE(FileSotto(strFuori), Ordinati(russo));

    // An unknown name is a usage error, and nothing is extracted.
    QDir(strFuori).removeRecursively();
    // KOI8-R is a real code page that iconv knows, so the refusal has to come from the names the
    // option itself accepts.
    esecuzione = EseguiKerbo(strKerbo, {"--codifica=KOI8-R", strRiga}, {"no", "ok"});
    QCOMPARE(esecuzione.nUscita, 2);
    QVERIFY(!QFileInfo::exists(strFuori));
}

// An archive read wrongly on purpose (a choice of CP1251 remembered for it) is read right after the
// command, and the new choice is what the next open uses.
void TestCodificaNomi::commandReadsTheNamesAgain()
{
    AmbienteProva ambiente;
    QTemporaryDir cartella;
    const QString strZip = cartella.filePath("russo.zip");
    ScriviArchivio(strZip, russo, "CP866");
    // The choice is stored under the path of the archive and has to be there before the document
    // opens it. Detection would find CP866, so getting cp1251 below shows that a remembered choice
    // goes first.
    CCodificaNomi::Ricorda(strZip, zip::NameEncoding::cp1251);

    CKerboDoc doc;
    QVERIFY(doc.ApriPerOperazione(strZip, 0));
    QCOMPARE(doc.CodificaNomi(), zip::NameEncoding::cp1251);
    QVERIFY(doc.NomeVoce(1) != russo[1]);

    // The answer is queued first because Esegui asks for it while it runs.
    ambiente.ui.addAnswer(QStringLiteral("testo:CP866"));
    QVERIFY(CComandoCodificaNomi(doc).Esegui());
    QCOMPARE(ambiente.ui.shown().last().caption, QStringLiteral("Codifica dei nomi"));
    QStringList aNomi;
    // NomeVoce separates folders with backslashes, so they are turned round before the comparison
    // with russo. Entries come in the order they were written, and no sort is needed.
    for (int i = 0; i < doc.NumeroFile(); ++i)
        aNomi << doc.NomeVoce(i).replace('\\', '/');
    QCOMPARE(aNomi, russo);
    QCOMPARE(CCodificaNomi::Per(strZip), zip::NameEncoding::cp866);
    doc.Chiudi();

    // Back to the automatic reading, which finds CP866 by itself.
    CKerboDoc riaperto;
    QVERIFY(riaperto.ApriPerOperazione(strZip, 0));
    QCOMPARE(riaperto.NomeVoce(1), russo[1]);
    ambiente.ui.addAnswer(QStringLiteral("testo:automatica"));
    QVERIFY(CComandoCodificaNomi(riaperto).Esegui());
    // With the automatic choice the two calls differ: CodificaNomiInUso tells the page detection
    // settled on, while Per gives back the choice itself, automatic.
    QCOMPARE(riaperto.CodificaNomiInUso(), zip::NameEncoding::cp866);
    QCOMPARE(CCodificaNomi::Per(strZip), zip::NameEncoding::automatic);
    QCOMPARE(riaperto.NomeVoce(1), russo[1]);

    // Cancelled: nothing changes.
    ambiente.ui.addAnswer(QStringLiteral("annulla"));
    QVERIFY(!CComandoCodificaNomi(riaperto).Esegui());
}

QTEST_MAIN(TestCodificaNomi)
#include "tst_codifica_nomi.moc"
