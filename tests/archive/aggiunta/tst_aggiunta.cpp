// The document's add operations: the naming rules, levels and password of new entries, files
// that cannot be read, a read-only archive, a failure inside the ZIP layer, the folder recipe
// and the merge of another archive.

#include "BancoAggiunta.h"
#include "ProfileStore.h"

#include <QDateTime>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

// Each test builds an archive through a document, adds to it and then checks the file on disk from
// outside, through the static readers of BancoAggiunta and an external unzip program. The bench
// m_pMondo supplies the test folder, the application context and a user interface that records
// what was shown and gives prepared answers. Qt Test calls init and cleanup around each test
// function and each data row, so a row starts with a new bench. Passwords, levels, settings and
// answers have to be in place before the add or merge call that uses them.
class TestAggiunta : public QObject {
    Q_OBJECT

    std::unique_ptr<BancoAggiunta> m_pMondo;

private slots:
    void init() { m_pMondo = std::make_unique<BancoAggiunta>(); }
    // Destroys the bench before the next row builds its own. The documents are locals of the test
    // functions, so they are gone before the bench they were made from.
    void cleanup() { m_pMondo.reset(); }

    void regoleDeiNomi_data();
    void regoleDeiNomi();
    void livelloDiCompressione_data();
    void livelloDiCompressione();
    void passwordCifraLeNuoveVoci_data();
    void passwordCifraLeNuoveVoci();
    void fileIlleggibiliSaltati_data();
    void fileIlleggibiliSaltati();
    void fileSenzaPermessoDiLettura();
    void archivioDiSolaLettura();
    void guastoDellaLibreriaChiudeLoZip();
    void fileDellaCartella();
    void aggiungiCartella();
    void aggiungiCartellaRiferisceISaltati();
    void loZipNonEntraInSeStesso();
    void unisciZip();
    void unisciZipCifrato();
    void unisciZipFallito_data();
    void unisciZipFallito();
};

void TestAggiunta::regoleDeiNomi_data()
{
    // False stores the bare file name, true keeps a path; strBase matters in the rows that keep
    // one.
    QTest::addColumn<bool>("bMantieni");
    QTest::addColumn<QString>("strBase");  // below the test folder; "" = none
    QTest::addColumn<QString>("strCorrente");
    QTest::addColumn<QString>("strAtteso");  // "*" = the full path as the full-path rule stores it

    QTest::newRow("solo il nome, radice") << false << ""
                                          << ""
                                          << "a.txt";
    QTest::newRow("solo il nome, cartella corrente") << false << ""
                                                     << "sub\\"
                                                     << "sub\\a.txt";
    QTest::newRow("percorso completo, cartella corrente ignorata") << true << ""
                                                                   << "sub\\"
                                                                   << "*";
    // The file is disco/pack/a.txt, so taking the base disco away leaves pack\a.txt, with the
    // separators turned into backslashes.
    QTest::newRow("relativo alla base") << true << "disco"
                                        << ""
                                        << "pack\\a.txt";
    // A path relative to a base does follow the current folder, unlike the full path without a
    // base.
    QTest::newRow("relativo, cartella corrente davanti") << true << "disco"
                                                         << "sub\\"
                                                         << "sub\\pack\\a.txt";
    QTest::newRow("relativo, base con barra finale") << true << "disco/"
                                                     << ""
                                                     << "pack\\a.txt";
    // The base disco/pack/../. is the folder disco once resolved. As plain text it is no prefix of
    // the file's path, so this row fails if the base is compared without being cleaned first.
    QTest::newRow("relativo, base con . e ..") << true << "disco/pack/../."
                                               << ""
                                               << "pack\\a.txt";
    // A base that is only a prefix of a folder name is not the folder above the file.
    QTest::newRow("base prefisso di un nome") << true << "dis"
                                              << "sub\\"
                                              << "sub\\*";
    // A base that does not contain the file falls back to the full name. The current folder is
    // empty here, so nothing precedes it; in the row above, the same fallback comes after sub\.
    QTest::newRow("fuori dalla base") << true << "altrove"
                                      << ""
                                      << "*";
}

void TestAggiunta::regoleDeiNomi()
{
    QFETCH(bool, bMantieni);
    QFETCH(QString, strBase);
    QFETCH(QString, strCorrente);
    QFETCH(QString, strAtteso);

    // The same file serves every row; only the base, the current folder and the rule change.
    const QString strFile = m_pMondo->File(QStringLiteral("disco/pack/a.txt"), "contenuto di a");
    {
        QFile file(strFile);
        // setFileTime needs an open file. ReadWrite keeps the content, which is compared below,
        // where WriteOnly alone would empty it. The inner block closes the file before it is
        // added.
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The seconds are even on purpose of the format: ZIP's DOS time counts in steps of two
        // seconds, so 8 comes back as 8 while an odd value could not.
        QVERIFY(file.setFileTime(QDateTime(QDate(2021, 3, 4), QTime(5, 6, 8)), QFileDevice::FileModificationTime));
    }
    strAtteso.replace(QLatin1Char('*'), NomeCompleto(strFile));
    auto pDoc = m_pMondo->Documento({{"vecchio.txt", "v"}});
    QVERIFY(pDoc);
    pDoc->ImpostaCartellaCorrente(strCorrente);

    // An empty cell has to reach the document as an empty base, meaning none, and not as the path
    // of the test folder itself.
    const QString strBaseDisco = strBase.isEmpty() ? QString() : m_pMondo->Percorso(strBase);
    QVERIFY(m_pMondo->Aggiungi(*pDoc, {strFile}, bMantieni, strBaseDisco, false));

    // The order counts too: the old entry stays first and the new one is appended after it.
    QCOMPARE(BancoAggiunta::Nomi(pDoc->Percorso()), (QStringList{"vecchio.txt", strAtteso}));
    QCOMPARE(BancoAggiunta::Contenuto(pDoc->Percorso(), strAtteso), QByteArray("contenuto di a"));
    // The file's last-write time, in local time.
    const CRigheLista aRighe = pDoc->CostruisciRighe(false);
    // The rows come from the document and not from the disk, so this also shows that its own list
    // took in the new entry.
    QCOMPARE(aRighe.size(), 2);
    QCOMPARE(aRighe.at(1).Data(), QStringLiteral("04/03/2021, 05:06:08"));
    QVERIFY(m_pMondo->ambiente.ui.shown().isEmpty());
    QVERIFY(BancoAggiunta::PassaUnzip(pDoc->Percorso()));
}

void TestAggiunta::livelloDiCompressione_data()
{
    QTest::addColumn<int>("nLivello");
    QTest::addColumn<bool>("bMantieni");
    // The compression method as the ZIP format numbers it: 0 is stored, 8 is deflated.
    QTest::addColumn<int>("nMetodo");

    QTest::newRow("0 memorizza") << 0 << false << 0;
    // Level -1 is zlib's default level, so it must compress and not be taken for "no compression".
    QTest::newRow("-1 comprime") << -1 << false << 8;
    QTest::newRow("9 comprime") << 9 << false << 8;
    QTest::newRow("0 memorizza, percorso completo") << 0 << true << 0;
    QTest::newRow("9 comprime, percorso completo") << 9 << true << 8;
}

void TestAggiunta::livelloDiCompressione()
{
    QFETCH(int, nLivello);
    QFETCH(bool, bMantieni);
    QFETCH(int, nMetodo);

    // Larger than one copy block, so the entry is written in several pieces.
    QByteArray dati;
    // The numbers 0 to 19999 take 88890 digits, and with one space after each the data comes to
    // 108890 bytes.
    for (int i = 0; i < 20000; ++i)
        dati += QByteArray::number(i) + ' ';
    const QString strFile = m_pMondo->File(QStringLiteral("dati.txt"), dati);
    auto pDoc = m_pMondo->Documento();
    QVERIFY(pDoc);
    // The level is not an argument of the bench's Aggiungi; it is set in the context, so it has to
    // be set before that call.
    m_pMondo->contesto.ImpostaCompressione(nLivello);

    QVERIFY(m_pMondo->Aggiungi(*pDoc, {strFile}, bMantieni, {}, false));

    const auto aVoci = BancoAggiunta::Voci(pDoc->Percorso());
    // The document started without entries, so the single entry is the added file.
    QCOMPARE(aVoci.size(), 1);
    QCOMPARE(aVoci.first().nMetodo, nMetodo);
    // The name is taken from the entry itself because the full-path rows store a different one
    // from the name-only rows.
    QCOMPARE(BancoAggiunta::Contenuto(pDoc->Percorso(), aVoci.first().strNome), dati);
    QVERIFY(BancoAggiunta::PassaUnzip(pDoc->Percorso()));
}

void TestAggiunta::passwordCifraLeNuoveVoci_data()
{
    QTest::addColumn<bool>("bMantieni");
    QTest::addColumn<int>("nCifraturaAES");  // -1: the setting is missing
    QTest::addColumn<bool>("bAes");
    QTest::newRow("solo il nome") << false << -1 << false;
    QTest::newRow("percorso completo") << true << -1 << false;
    QTest::newRow("CifraturaAES 0") << false << 0 << false;
    QTest::newRow("CifraturaAES 1, solo il nome") << false << 1 << true;
    QTest::newRow("CifraturaAES 1, percorso completo") << true << 1 << true;
}

// Traditional encryption unless the setting CifraturaAES asks for AES-256.
void TestAggiunta::passwordCifraLeNuoveVoci()
{
    QFETCH(bool, bMantieni);
    QFETCH(int, nCifraturaAES);
    QFETCH(bool, bAes);
    // In the -1 rows nothing is written, so the add runs with the setting absent and its default
    // is what gets tested. The write has to come before the add.
    if (nCifraturaAES >= 0)
        platform::ProfileStore().writeProfileInt(QStringLiteral("Impostazioni"), QStringLiteral("CifraturaAES"),
                                                 nCifraturaAES);
    const QString strFile = m_pMondo->File(QStringLiteral("segreto.txt"), "dati segreti");
    auto pDoc = m_pMondo->Documento({{"chiaro.txt", "in chiaro"}});
    QVERIFY(pDoc);
    // Set after the archive was opened with a plain entry: the password applies to what is added
    // from here on.
    pDoc->ImpostaPassword(QStringLiteral("parola"));

    QVERIFY(m_pMondo->Aggiungi(*pDoc, {strFile}, bMantieni, {}, false));

    const auto aVoci = BancoAggiunta::Voci(pDoc->Percorso());
    QCOMPARE(aVoci.size(), 2);
    // The entry that was there before must stay in the clear; adding with a password does not
    // encrypt the old content again.
    QVERIFY(!aVoci.at(0).bCifrata);
    QVERIFY(aVoci.at(1).bCifrata);
    // Strength 3 is the ZIP code for a 256-bit AES key; 0 stands for an entry without AES, which
    // the line above has already shown to be encrypted.
    QCOMPARE(aVoci.at(1).nForzaAes, bAes ? 3 : 0);
    QCOMPARE(BancoAggiunta::Contenuto(pDoc->Percorso(), aVoci.at(1).strNome, QStringLiteral("parola")),
             QByteArray("dati segreti"));
    // A wrong password has to end in an exception and not in wrong bytes handed back as content.
    QVERIFY_THROWS_EXCEPTION(zip::CZipException,
                             BancoAggiunta::Contenuto(pDoc->Percorso(), aVoci.at(1).strNome, QStringLiteral("altra")));
    // Info-ZIP's unzip cannot decrypt AES entries, so those archives are checked with 7zz and the
    // traditionally encrypted ones with unzip.
    if (bAes)
        QVERIFY(BancoAggiunta::Passa7zz(pDoc->Percorso(), QStringLiteral("parola")));
    else
        QVERIFY(BancoAggiunta::PassaUnzip(pDoc->Percorso(), QStringLiteral("parola")));
}

void TestAggiunta::fileIlleggibiliSaltati_data()
{
    QTest::addColumn<bool>("bMantieni");
    QTest::addColumn<bool>("bMessaggi");
    QTest::addColumn<bool>("bPendente");  // the failing path is a dangling link, else a missing file

    QTest::newRow("mancante, con messaggi") << false << true << false;
    QTest::newRow("collegamento pendente, con messaggi") << false << true << true;
    QTest::newRow("mancante, senza messaggi") << false << false << false;
    // The full-path rule reports nothing per file, but lists the file all the same.
    QTest::newRow("mancante, percorso completo") << true << true << false;
}

void TestAggiunta::fileIlleggibiliSaltati()
{
    QFETCH(bool, bMantieni);
    QFETCH(bool, bMessaggi);
    QFETCH(bool, bPendente);

    // The bad path is passed between two good files, so the test can tell that the run goes on
    // after a failure and does not merely keep what came before it.
    const QString strPrimo = m_pMondo->File(QStringLiteral("uno.txt"), "1");
    const QString strUltimo = m_pMondo->File(QStringLiteral("tre.txt"), "3");
    QString strCattivo = m_pMondo->Percorso(QStringLiteral("due.txt"));
    // The link exists in its folder but leads nowhere. In the other rows nothing is created at
    // strCattivo, so the path itself is missing.
    if (bPendente)
        QVERIFY(QFile::link(m_pMondo->Percorso(QStringLiteral("non-esiste")), strCattivo));
    auto pDoc = m_pMondo->Documento();
    QVERIFY(pDoc);

    const CEsitoOperazione esito =
        m_pMondo->Aggiungi(*pDoc, {strPrimo, strCattivo, strUltimo}, bMantieni, {}, bMessaggi);
    // A skipped file makes the whole result false, yet the operation is not interrupted: it
    // reached the end of the list.
    QVERIFY(!esito);
    QVERIFY(!esito.Interrotta());

    // A file that cannot be read is no failure of the archive, which therefore stays open for
    // further work.
    QVERIFY(pDoc->ZipAperto());
    QCOMPARE(esito.FileNonLetti(), QStringList{strCattivo});
    QCOMPARE(esito.Fatti(), (QStringList{strPrimo, strUltimo}));
    QCOMPARE(BancoAggiunta::Nomi(pDoc->Percorso()).size(), 2);
    // The expected messages build up by row. Name only with messages gives three: one for the
    // file, then the two that close the run. Full path with messages gives the closing two, and a
    // run without messages gives none.
    QStringList aAttesi;
    if (bMessaggi && !bMantieni)
        aAttesi << BancoAggiunta::Messaggio(61233, 61230);
    if (bMessaggi)
        aAttesi << BancoAggiunta::Messaggio(61217, 61219)
                << QStringLiteral("Attenzione|") + BancoAggiunta::Testo(61342) + strCattivo + QLatin1Char('\n');
    QCOMPARE(m_pMondo->Messaggi(), aAttesi);
    QVERIFY(BancoAggiunta::PassaUnzip(pDoc->Percorso()));
}

void TestAggiunta::fileSenzaPermessoDiLettura()
{
    // Permission bits do not stop the superuser, so the file would be read and the test would fail
    // for no fault of the code.
    if (::geteuid() == 0)
        QSKIP("the superuser reads every file");
    const QString strBuono = m_pMondo->File(QStringLiteral("buono.txt"), "b");
    const QString strChiuso = m_pMondo->File(QStringLiteral("chiuso.txt"), "c");
    // Empty permissions leave the file in place with no access for anyone, so it can be found but
    // not opened. That is a different case from the missing file above.
    QVERIFY(QFile::setPermissions(strChiuso, QFile::Permissions()));
    auto pDoc = m_pMondo->Documento();
    QVERIFY(pDoc);

    // The unreadable file goes first, so buono.txt gets in only if the add continues past the
    // failure.
    const CEsitoOperazione esito = m_pMondo->Aggiungi(*pDoc, {strChiuso, strBuono}, false, {}, true);
    QVERIFY(!esito);

    QCOMPARE(BancoAggiunta::Nomi(pDoc->Percorso()), QStringList{"buono.txt"});
    QCOMPARE(esito.FileNonLetti(), QStringList{strChiuso});
    // The cause is checked as well as the path: the failure has to be recorded as one of opening
    // the file.
    QCOMPARE(esito.Fallimenti().constFirst().causa, CausaFallimento::NonAperto);
    QCOMPARE(
        m_pMondo->Messaggi(),
        (QStringList{BancoAggiunta::Messaggio(61233, 61230), BancoAggiunta::Messaggio(61217, 61219),
                     QStringLiteral("Attenzione|") + BancoAggiunta::Testo(61342) + strChiuso + QLatin1Char('\n')}));
}

void TestAggiunta::archivioDiSolaLettura()
{
    const QString strFile = m_pMondo->File(QStringLiteral("a.txt"), "a");
    auto pDoc = m_pMondo->Documento({{"vecchio.txt", "v"}});
    QVERIFY(pDoc);
    // As when the attribute resisted clearing on a read-only medium.
    pDoc->ImpostaAttributi(CKerboDoc::AttributoSolaLettura);
    // The flag is set in the document alone and the file on disk is left as it was, so unchanged
    // bytes show that the document itself refused before writing.
    const QByteArray prima = ArchivioProva::Leggi(pDoc->Percorso());

    // Both runs fail in the same way; only the first may speak. That is why exactly one message is
    // expected after the loop.
    for (const bool bMessaggi : {true, false}) {
        const CEsitoOperazione esito = m_pMondo->Aggiungi(*pDoc, {strFile}, false, {}, bMessaggi);
        QVERIFY(!esito);
        // The refusal concerns the archive, so the file must not be listed as unreadable.
        QVERIFY(esito.FileNonLetti().isEmpty());
    }

    QCOMPARE(m_pMondo->Messaggi(), QStringList{BancoAggiunta::Messaggio(61322, 61321)});
    QCOMPARE(ArchivioProva::Leggi(pDoc->Percorso()), prima);
    QVERIFY(pDoc->ZipAperto());
}

void TestAggiunta::guastoDellaLibreriaChiudeLoZip()
{
    const QString strFile = m_pMondo->File(QStringLiteral("a.txt"), "a");
    const QString strArchivio = m_pMondo->Percorso(QStringLiteral("solo-lettura.zip"));
    QVERIFY(ArchivioProva::Crea(strArchivio, {{"vecchio.txt", "v"}}));
    // Built by hand and not through the bench, because the archive has to be opened in read-only
    // mode while the document is told nothing of it.
    CKerboDoc doc;
    // The layer has the archive read-only while the document believes it writable: every new
    // entry is refused inside the layer.
    QCOMPARE(doc.ApriZip(strArchivio, zip::OpenMode::readOnly), int(CKerboDoc::Aperto));
    // ApriZip opens the archive; marking the document open and giving it the path are separate
    // steps, and the add is meant to find a document that looks ready.
    doc.SegnaAperto(true);
    doc.ImpostaPercorso(strArchivio);

    QVERIFY(!m_pMondo->Aggiungi(doc, {strFile}, false, {}, true));

    // Unlike an unreadable file, a failure in the ZIP layer closes the archive. Both questions
    // must answer no: the document's state and the layer underneath have to agree.
    QVERIFY(!doc.ZipAperto());
    QVERIFY(!doc.ZipAncoraAperto());
    // One message under the application's caption, although messages per file were asked for: the
    // closing list of skipped files does not follow.
    QCOMPARE(m_pMondo->Messaggi(),
             QStringList{CContestoApplicazione::Didascalia() + QLatin1Char('|') + BancoAggiunta::Testo(61218)});
    QCOMPARE(BancoAggiunta::Nomi(strArchivio), QStringList{"vecchio.txt"});
}

void TestAggiunta::fileDellaCartella()
{
    m_pMondo->File(QStringLiteral("pack/a.txt"), "a");
    m_pMondo->File(QStringLiteral("pack/.nascosto"), "n");
    m_pMondo->File(QStringLiteral("pack/sub/b.txt"), "b");
    m_pMondo->File(QStringLiteral("pack/sub/fondo/c.txt"), "c");
    // The folder vuota holds ancora, so it is not empty itself; only pack/vuota/ancora may be
    // listed.
    QVERIFY(QDir().mkpath(m_pMondo->Percorso(QStringLiteral("pack/vuota/ancora"))));
    QVERIFY(QDir().mkpath(m_pMondo->Percorso(QStringLiteral("altrove"))));
    // The link points outside pack, so anything listed from altrove would mean that the link was
    // followed.
    QVERIFY(
        QFile::link(m_pMondo->Percorso(QStringLiteral("altrove")), m_pMondo->Percorso(QStringLiteral("pack/link"))));

    QStringList aSaltati;
    const QStringList aFile = CKerboDoc::FileDellaCartella(m_pMondo->Percorso(QStringLiteral("pack")), &aSaltati);

    QStringList aRelativi;
    for (const QString& strFile : aFile)
        aRelativi << QDir(m_pMondo->Percorso(QStringLiteral("pack"))).relativeFilePath(strFile);
    // Sub-folders first, each whole before the folder's own files; only an empty folder is an
    // item of its own, and a linked folder is skipped, not walked.
    QCOMPARE(aRelativi.size(), 5);
    // Compared as a set because the order between sub and vuota is not fixed. The next check fixes
    // what is: fondo's file comes directly before b.txt, which belongs to the folder above it.
    QCOMPARE(QSet<QString>(aRelativi.begin(), aRelativi.begin() + 3),
             (QSet<QString>{"sub/fondo/c.txt", "sub/b.txt", "vuota/ancora"}));
    QCOMPARE(aRelativi.indexOf("sub/fondo/c.txt") + 1, aRelativi.indexOf("sub/b.txt"));
    // Hidden files count as files of the folder.
    QCOMPARE(QSet<QString>(aRelativi.begin() + 3, aRelativi.end()), (QSet<QString>{"a.txt", ".nascosto"}));
    QVERIFY(QFileInfo(aFile.first()).isAbsolute());
    QCOMPARE(aSaltati, QStringList{m_pMondo->Percorso(QStringLiteral("pack/link"))});

    // When the folder asked for is empty, it is its own single item. The list of skipped paths is
    // optional and left out here.
    QCOMPARE(CKerboDoc::FileDellaCartella(m_pMondo->Percorso(QStringLiteral("pack/vuota/ancora"))),
             QStringList{m_pMondo->Percorso(QStringLiteral("pack/vuota/ancora"))});
    aSaltati.clear();
    // A missing folder gives an empty list, which an empty folder does not, and its path is
    // reported as skipped. The list is cleared first so that pack/link cannot linger in it.
    QVERIFY(CKerboDoc::FileDellaCartella(m_pMondo->Percorso(QStringLiteral("manca")), &aSaltati).isEmpty());
    QCOMPARE(aSaltati, QStringList{m_pMondo->Percorso(QStringLiteral("manca"))});
}

void TestAggiunta::aggiungiCartella()
{
    m_pMondo->File(QStringLiteral("pack/a.txt"), "a");
    m_pMondo->File(QStringLiteral("pack/sub/b.txt"), "b");
    QVERIFY(QDir().mkpath(m_pMondo->Percorso(QStringLiteral("pack/vuota"))));
    auto pDoc = m_pMondo->Documento();
    QVERIFY(pDoc);
    pDoc->ImpostaCartellaCorrente(QStringLiteral("cur\\"));

    QVERIFY(pDoc->AggiungiCartella(m_pMondo->Percorso(QStringLiteral("pack/")), m_pMondo->contesto.Compressione()));

    // The empty folder is kept as a folder entry.
    const QStringList aNomi = BancoAggiunta::Nomi(pDoc->Percorso());
    QCOMPARE(QSet<QString>(aNomi.begin(), aNomi.end()),
             (QSet<QString>{"cur\\pack\\sub\\b.txt", "cur\\pack\\vuota\\", "cur\\pack\\a.txt"}));
    QCOMPARE(BancoAggiunta::Contenuto(pDoc->Percorso(), "cur\\pack\\sub\\b.txt"), QByteArray("b"));
    QVERIFY(m_pMondo->ambiente.ui.shown().isEmpty());
    QVERIFY(BancoAggiunta::PassaUnzip(pDoc->Percorso()));
}

// What a folder holds that is not a file to add (a pipe, a dangling link, a linked folder) is
// skipped and reported, without waiting on the pipe; the rest goes in.
void TestAggiunta::aggiungiCartellaRiferisceISaltati()
{
    m_pMondo->File(QStringLiteral("pack/a.txt"), "a");
    const QString strTubo = m_pMondo->Percorso(QStringLiteral("pack/tubo"));
    // Opening a pipe for reading normally blocks until someone opens it for writing. Nobody does
    // here, so code that tried to read it would hang the test.
    QCOMPARE(::mkfifo(QFile::encodeName(strTubo).constData(), 0600), 0);
    const QString strPendente = m_pMondo->Percorso(QStringLiteral("pack/pendente"));
    QVERIFY(QFile::link(m_pMondo->Percorso(QStringLiteral("non-esiste")), strPendente));
    QVERIFY(QDir().mkpath(m_pMondo->Percorso(QStringLiteral("altrove"))));
    const QString strCollegata = m_pMondo->Percorso(QStringLiteral("pack/collegata"));
    QVERIFY(QFile::link(m_pMondo->Percorso(QStringLiteral("altrove")), strCollegata));
    auto pDoc = m_pMondo->Documento();
    QVERIFY(pDoc);

    const CEsitoOperazione esito =
        pDoc->AggiungiCartella(m_pMondo->Percorso(QStringLiteral("pack")), m_pMondo->contesto.Compressione());

    QVERIFY(!esito);
    // The three paths are compared without order, because the order in which a folder is read is
    // not part of the rule.
    const QStringList aNonLetti = esito.FileNonLetti();
    QCOMPARE(QSet<QString>(aNonLetti.begin(), aNonLetti.end()), (QSet<QString>{strTubo, strPendente, strCollegata}));
    QCOMPARE(BancoAggiunta::Nomi(pDoc->Percorso()), QStringList{"pack\\a.txt"});
}

// The folder that holds the archive itself, or the archive named among the files (through a
// link too): the archive is skipped and reported, never read into itself while it grows.
void TestAggiunta::loZipNonEntraInSeStesso()
{
    auto pDoc = m_pMondo->Documento({{"vecchio.txt", "v"}});
    QVERIFY(pDoc);
    // The folder that holds the archive is the one added further down, so the walk is bound to
    // meet the archive.
    const QString strCartella = QFileInfo(pDoc->Percorso()).absolutePath();
    m_pMondo->File(QStringLiteral("nota.txt"), "nota");
    const QString strLink = m_pMondo->Percorso(QStringLiteral("altrove/collegamento.zip"));
    QVERIFY(QDir().mkpath(QFileInfo(strLink).absolutePath()));
    QVERIFY(QFile::link(pDoc->Percorso(), strLink));

    // The link has another name and another folder, so comparing paths as text would miss it; it
    // has to be resolved to the file it points to.
    const CEsitoOperazione file = pDoc->AggiungiFile({pDoc->Percorso(), strLink}, false, {}, 6);
    QVERIFY(!file);
    QCOMPARE(file.FileNonLetti(), (QStringList{pDoc->Percorso(), strLink}));
    const CEsitoOperazione cartella = pDoc->AggiungiCartella(strCartella, 6);
    QVERIFY(!cartella);
    // Checked with contains, not equality, because the walk may report other skipped paths too,
    // such as the link created above.
    QVERIFY(cartella.FileNonLetti().contains(pDoc->Percorso()));

    // Entries of an added folder start with that folder's own name, so the expected names are
    // built from the last part of its path.
    const QString strRadice = QFileInfo(strCartella).fileName() + QLatin1Char('\\');
    const QStringList aNomi = BancoAggiunta::Nomi(pDoc->Percorso());
    QVERIFY2(aNomi.contains(strRadice + QStringLiteral("nota.txt")), qPrintable(aNomi.join(' ')));
    // The archive's own name must be absent, while nota.txt from the same folder went in: the skip
    // touches one file and not the folder.
    QVERIFY(!aNomi.contains(strRadice + QFileInfo(pDoc->Percorso()).fileName()));
    QVERIFY(BancoAggiunta::PassaUnzip(pDoc->Percorso()));
}

void TestAggiunta::unisciZip()
{
    const QString strAltro = m_pMondo->Percorso(QStringLiteral("altro.zip"));
    QVERIFY(ArchivioProva::Crea(strAltro, {{"x.txt", "x"}, {"vuota\\", {}}, {"d\\y.txt", "yy"}}));
    auto pDoc = m_pMondo->Documento({{"mio.txt", "m"}});
    QVERIFY(pDoc);
    pDoc->ImpostaCartellaCorrente(QStringLiteral("cur\\"));
    // An entry already on the temporary list, to show below that the merge appends to it and does
    // not replace it.
    m_pMondo->contesto.AggiungiFileTemporanei({QStringLiteral("di prima")});
    // A read-only archive on disk can still be merged from: it is only read.
    QVERIFY(QFile::setPermissions(strAltro, QFile::ReadOwner | QFile::ReadGroup));
    const QByteArray altroPrima = ArchivioProva::Leggi(strAltro);

    const CEsitoOperazione esito = m_pMondo->Unisci(*pDoc, strAltro);
    QVERIFY(esito);

    QCOMPARE(BancoAggiunta::Nomi(pDoc->Percorso()), (QStringList{"mio.txt", "cur\\x.txt", "cur\\d\\y.txt"}));
    QCOMPARE(BancoAggiunta::Contenuto(pDoc->Percorso(), "cur\\d\\y.txt"), QByteArray("yy"));
    // The merged files are the copies of the temporary folder, each on its list.
    const QString strTemporanea = m_pMondo->contesto.CartellaTemporanea() + QStringLiteral("/altro/");
    QCOMPARE(esito.Fatti(), (QStringList{strTemporanea + "x.txt", strTemporanea + "d/y.txt"}));
    for (const QString& strFatto : esito.Fatti())
        QVERIFY(m_pMondo->contesto.FileTemporanei().contains(strFatto));
    QCOMPARE(m_pMondo->contesto.FileTemporanei().first(), QStringLiteral("di prima"));
    QVERIFY(m_pMondo->contesto.FileTemporanei().contains(strTemporanea + QStringLiteral("d/y.txt")));
    QVERIFY(m_pMondo->ambiente.ui.shown().isEmpty());
    // The bytes were read before the merge, so this shows that the source archive was left alone.
    QCOMPARE(ArchivioProva::Leggi(strAltro), altroPrima);
    QVERIFY(BancoAggiunta::PassaUnzip(pDoc->Percorso()));
}

void TestAggiunta::unisciZipCifrato()
{
    const QString strAltro = m_pMondo->Percorso(QStringLiteral("cifrato.zip"));
    QVERIFY(ArchivioProva::Crea(strAltro, {{"a.txt", "aaa"}, {"b\\c.txt", "ccc"}}, QStringLiteral("chiave")));
    auto pDoc = m_pMondo->Documento();
    QVERIFY(pDoc);
    // The answer is queued before the merge that asks for it. There is a single one for two
    // encrypted entries, so a second question would have nothing prepared.
    m_pMondo->ambiente.ui.addAnswer(QStringLiteral("testo:chiave"));

    QVERIFY(m_pMondo->Unisci(*pDoc, strAltro));

    // Asked once, at the first encrypted entry; kept for the entries added.
    QCOMPARE(m_pMondo->ambiente.Mostrati(QStringLiteral("dialogo")).size(), 1);
    // The password typed for the other archive becomes the document's own, which is why the merged
    // entries are encrypted again on the way in.
    QCOMPARE(pDoc->Password(), QStringLiteral("chiave"));
    const auto aVoci = BancoAggiunta::Voci(pDoc->Percorso());
    QCOMPARE(aVoci.size(), 2);
    for (const VoceSuDisco& voce : aVoci)
        QVERIFY(voce.bCifrata);
    QCOMPARE(BancoAggiunta::Contenuto(pDoc->Percorso(), "b\\c.txt", QStringLiteral("chiave")), QByteArray("ccc"));
    QVERIFY(BancoAggiunta::PassaUnzip(pDoc->Percorso(), QStringLiteral("chiave")));
}

void TestAggiunta::unisciZipFallito_data()
{
    QTest::addColumn<QByteArray>("altro");     // the other file's bytes; empty: a good encrypted archive
    QTest::addColumn<QString>("strRisposta");  // the password typed when asked

    QTest::newRow("non è uno zip") << QByteArray("niente di zip") << "";
    QTest::newRow("password sbagliata") << QByteArray() << "testo:sbagliata";
    QTest::newRow("password annullata") << QByteArray() << "annulla";
}

void TestAggiunta::unisciZipFallito()
{
    QFETCH(QByteArray, altro);
    QFETCH(QString, strRisposta);
    const QString strAltro = m_pMondo->Percorso(QStringLiteral("altro.zip"));
    // Empty bytes in the data row stand for a good archive encrypted with "chiave", so that only
    // the answer to the password question makes the merge fail.
    if (altro.isEmpty())
        QVERIFY(ArchivioProva::Crea(strAltro, {{"a.txt", "aaa"}}, QStringLiteral("chiave")));
    else
        ArchivioProva::Scrivi(strAltro, altro);
    auto pDoc = m_pMondo->Documento({{"mio.txt", "m"}});
    QVERIFY(pDoc);
    // The row that is no ZIP file queues no answer, as it fails before any entry could ask for a
    // password.
    if (!strRisposta.isEmpty())
        m_pMondo->ambiente.ui.addAnswer(strRisposta);

    QVERIFY(!m_pMondo->Unisci(*pDoc, strAltro));

    // A failed merge leaves the target open and with its single old entry; nothing of the other
    // archive may get in halfway.
    QVERIFY(pDoc->ZipAperto());
    QCOMPARE(BancoAggiunta::Nomi(pDoc->Percorso()), QStringList{"mio.txt"});
}

// The generated main runs the class's private slots. The moc output has to be included at the end
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestAggiunta)
#include "tst_aggiunta.moc"
