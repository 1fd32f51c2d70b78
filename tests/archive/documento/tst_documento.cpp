/*
 * Checks what a document shows of an archive: its folders, the rows of the tree and flat views,
 * the texts for size, ratio, date and type, the totals, and the results of opening good and bad
 * files. Most tests describe entries, let Apri write them to a new archive and open it, then
 * compare the rows that CostruisciRighe returns. In the tree view those rows depend on the current
 * folder, so ImpostaCartellaCorrente comes first there. The formatting helpers are tested
 * directly, without an archive.
 */
#include "AmbienteProva.h"
#include "ArchivioProva.h"
#include "CFormatoRighe.h"
#include "CKerboDoc.h"
#include "CTipiFile.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Reduces the rows to their names in the order given, so one comparison covers content, count and
// order.
QStringList Nomi(const CRigheLista& aRighe)
{
    QStringList aNomi;
    for (const CElementoLista& riga : aRighe)
        aNomi << riga.m_strNome;
    return aNomi;
}

}  // namespace

// The temporary folder is shared by all tests of the class and removed with it. Archives made by
// Apri get a new number each, so they do not overwrite one another.
class TestDocumento : public QObject {
    Q_OBJECT

    QTemporaryDir m_cartella;

    // Opens a document on a fresh archive with these entries.
    std::unique_ptr<CKerboDoc> Apri(const QList<VoceProva>& aVoci, const QString& strPassword = {})
    {
        // The counter goes up before use: the first archive is prova1.zip. Failure is returned as
        // a null pointer because QVERIFY contains a bare return and cannot stand in a function
        // with a result; the callers verify the pointer.
        const QString strPercorso = m_cartella.filePath(QStringLiteral("prova%1.zip").arg(++m_nArchivi));
        if (!ArchivioProva::Crea(strPercorso, aVoci, strPassword))
            return nullptr;
        auto pDoc = std::make_unique<CKerboDoc>();
        if (pDoc->ApriZip(strPercorso, zip::OpenMode::readWrite) != CKerboDoc::Aperto)
            return nullptr;
        // Opening alone does not mark the document open. The flag matters: totali shows that
        // without it the totals are not touched.
        pDoc->SegnaAperto(true);
        pDoc->ImpostaPercorso(strPercorso);
        return pDoc;
    }
    int m_nArchivi = 0;

private slots:
    // The expected type names are Italian, so the locale is fixed before the first test and does
    // not follow the machine's own.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); }

    void cartelle()
    {
        auto pDoc = Apri(
            {{"docs\\img\\a.gif", "x"}, {"vuota\\", {}}, {"b.txt", "y"}, {"altro\\c.txt", "z"}, {"docs\\d.txt", "w"}});
        QVERIFY(pDoc);
        // A folder the archive holds empty shows too; order of first appearance.
        QCOMPARE(pDoc->Cartelle(), (QStringList{"docs\\", "docs\\img\\", "vuota\\", "altro\\"}));
    }

    void soloCartelleVuote()
    {
        auto pDoc = Apri({{"a\\", {}}, {"a\\b\\", {}}});
        QVERIFY(pDoc);
        // The folders are there to browse; the flat list of files has nothing to show.
        QCOMPARE(pDoc->Cartelle(), (QStringList{"a\\", "a\\b\\"}));
        // The second argument names the subfolders to show as rows of the tree. With no files at
        // the root, the folder a is the only row.
        pDoc->ImpostaCartellaCorrente(QString(), {QStringLiteral("a")});
        QCOMPARE(pDoc->CostruisciRighe(true).size(), 1);
        QVERIFY(pDoc->CostruisciRighe(false).isEmpty());
    }

    void nomiPerModello()
    {
        // One name per pattern (the last component from its first "."), directories left out.
        auto pDoc = Apri({{"a.tar.gz", "x"},
                          {"d.x\\", {}},
                          {"b\\c.txt", "y"},
                          {"LEGGIMI", "z"},
                          {"e.tar.gz", "w"},
                          {"f.gz", "v"},
                          {"d.x\\g", "u"}});
        QVERIFY(pDoc);
        // The first entry of each pattern wins. e.tar.gz repeats .tar.gz, while f.gz is new
        // because .gz differs from it. The dot in d.x\g belongs to the folder, so g has no
        // extension and repeats LEGGIMI.
        QCOMPARE(pDoc->NomiPerModello(), (QStringList{"a.tar.gz", "b\\c.txt", "LEGGIMI", "f.gz"}));
    }

    void righeAlbero()
    {
        auto pDoc = Apri(
            {{"docs\\img\\a.gif", "x", "commento di a"}, {"docs\\b.txt", "yy"}, {"c.txt", "z"}, {"ab\\x.txt", "q"}});
        QVERIFY(pDoc);
        pDoc->ImpostaCartellaCorrente("docs\\", {"img"});
        const auto aRighe = pDoc->CostruisciRighe(true);
        QCOMPARE(Nomi(aRighe), (QStringList{"img", "b.txt"}));
        // A folder row has no entry behind it, so its index is -1 and its size is blank. Code that
        // uses the index has to test for this first.
        QCOMPARE(aRighe[0].m_nIndice, -1);
        QCOMPARE(aRighe[0].m_strTipo, QString("Cartella di File"));
        QVERIFY(aRighe[0].Dimensione().isEmpty());
        // The index is the entry's position in the archive and not in the list: docs\b.txt is the
        // second entry, hence 1.
        QCOMPARE(aRighe[1].m_nIndice, 1);
        QCOMPARE(aRighe[1].Dimensione(), QString("2"));

        pDoc->ImpostaCartellaCorrente("b\\");
        QVERIFY(pDoc->CostruisciRighe(true).isEmpty());  // ab\x.txt is not in the folder b

        pDoc->ImpostaCartellaCorrente("docs\\img\\");
        // The tree view shows the entry's own comment; the flat view uses the same column for the
        // folder, as righePiatte checks.
        QCOMPARE(pDoc->CostruisciRighe(true).first().m_strCommento, QString("commento di a"));
    }

    void cartellaNonAscii()
    {
        auto pDoc = Apri({{QString::fromUtf8("città\\perché.txt"), "x"},
                          {QString::fromUtf8("città\\dentro\\b.txt"), "y"},
                          {QString::fromUtf8("cittàx.txt"), "z"}});
        QVERIFY(pDoc);
        pDoc->ImpostaCartellaCorrente(QString::fromUtf8("città\\"));
        QCOMPARE(Nomi(pDoc->CostruisciRighe(true)), QStringList{QString::fromUtf8("perché.txt")});
    }

    void righePiatte()
    {
        auto pDoc = Apri({{"docs\\img\\a.gif", "x", "non mostrato"}, {"c.txt", "z"}, {"d\\", {}}});
        QVERIFY(pDoc);
        const auto aRighe = pDoc->CostruisciRighe(false);
        QCOMPARE(Nomi(aRighe), (QStringList{"a.gif", "c.txt"}));
        QCOMPARE(aRighe[0].m_strCommento, QString("docs\\img\\"));
        QCOMPARE(aRighe[1].m_strCommento, QString());
    }

    // Large archives build their rows on several threads, with the texts that repeat shared:
    // every row must still be the one of its entry, in directory order.
    void molteVoci()
    {
        constexpr int nVoci = 20000;
        QList<VoceProva> aVoci;
        for (int i = 0; i < nVoci; ++i) {
            // Each property repeats with its own period, so a row mixed up with another shows.
            // Entry 15, for example, is c15\f15.dat with 15 bytes, stored because it is odd, and
            // read-only because 15 divides by 5.
            aVoci.append(
                VoceProva(QStringLiteral("c%1\\f%2.%3").arg(i % 41).arg(i).arg(QLatin1String(i % 3 ? "txt" : "dat")),
                          QByteArray(i % 300, 'k'), {}, i % 2 ? 0 : -1, i % 5 == 0 ? 0x21 : 0x20));
        }
        auto pDoc = Apri(aVoci);
        QVERIFY(pDoc);
        QStringList aCartelle;
        for (int i = 0; i < 41; ++i)
            aCartelle << QStringLiteral("c%1\\").arg(i);
        QCOMPARE(pDoc->Cartelle(), aCartelle);
        QCOMPARE(pDoc->NomiPerModello(), (QStringList{"c0\\f0.dat", "c1\\f1.txt"}));
        const auto aPiatte = pDoc->CostruisciRighe(false);
        QCOMPARE(aPiatte.size(), nVoci);
        for (int i = 0; i < nVoci; ++i) {
            const CElementoLista& riga = aPiatte.at(i);
            // The archive has no folder entries, so the row number and the entry index coincide.
            QCOMPARE(riga.m_nIndice, i);
            QCOMPARE(riga.m_strNome, QStringLiteral("f%1.%2").arg(i).arg(QLatin1String(i % 3 ? "txt" : "dat")));
            QCOMPARE(riga.m_strCommento, QStringLiteral("c%1\\").arg(i % 41));
            QCOMPARE(riga.Dimensione(), QString::number(i % 300));
            QCOMPARE(riga.Attributi(), QString(i % 5 == 0 ? "ra--" : "-a--"));
            // Row 0 is the first .dat and row 1 the first .txt, so each row is held against the
            // first one with its extension.
            QCOMPARE(riga.m_strTipo, aPiatte.at(i % 3 ? 1 : 0).m_strTipo);
            // Stored entries save nothing; an empty one counts as saving everything.
            if (i % 2 && i % 300)
                QCOMPARE(riga.Percentuale(), QString("0%"));
        }
        pDoc->ImpostaCartellaCorrente(QStringLiteral("c7\\"));
        const auto aAlbero = pDoc->CostruisciRighe(true);
        // Counts the indices with remainder 7, rounding up: (20000 - 7 + 40) / 41 is 20033 / 41,
        // which is 488 in whole numbers.
        QCOMPARE(aAlbero.size(), (nVoci - 7 + 40) / 41);
        for (const CElementoLista& riga : aAlbero)
            QCOMPARE(riga.m_nIndice % 41, 7);
    }

    void commentoLungo()
    {
        const QString strLungo(1025, QLatin1Char('k'));
        // The two lengths lie on either side of the limit: 1025 characters are cut to 1024 plus
        // dots, while exactly 1024 stay whole and get no dots.
        auto pDoc = Apri({{"a.txt", "x", strLungo}, {"b.txt", "x", strLungo.left(1024)}});
        QVERIFY(pDoc);
        const auto aRighe = pDoc->CostruisciRighe(true);
        QCOMPARE(aRighe[0].m_strCommento, strLungo.left(1024) + "...");
        QCOMPARE(aRighe[1].m_strCommento, strLungo.left(1024));
    }

    void percentualiEAttributi()
    {
        const QByteArray ripetuto(10000, 'a');
        auto pDoc = Apri({{"memorizzato.txt", "abcdef", {}, 0},
                          {"vuoto.txt", {}},
                          {"compresso.txt", ripetuto},
                          {"attributi.txt", "x", {}, 0, 0x21},
                          {"nascosto.txt", "x", {}, 0, 0x06}});
        QVERIFY(pDoc);
        const auto aRighe = pDoc->CostruisciRighe(true);
        QCOMPARE(aRighe[0].Percentuale(), QString("0%"));
        QCOMPARE(aRighe[1].Percentuale(), QString("100%"));
        // The percent sign has to go first, because toInt returns 0 for text that is not entirely
        // a number. The exact ratio depends on the compressor, so only a lower limit is checked.
        QVERIFY(aRighe[2].Percentuale().chopped(1).toInt() > 90);
        // DOS attribute bits: 0x21 is read-only plus archive, and 0x06 in the next check is hidden
        // plus system. Each letter has a fixed place, with a dash where its bit is clear.
        QCOMPARE(aRighe[3].Attributi(), QString("ra--"));
        QCOMPARE(aRighe[4].Attributi(), QString("--hs"));
    }

    void cifrato()
    {
        auto pDoc = Apri({{"segreto.txt", "abcdef", {}, 0}}, "parola");
        QVERIFY(pDoc);
        const auto riga = pDoc->CostruisciRighe(true).first();
        // The mark in front of the name tells encrypted entries apart. The ratio below comes from
        // 18 packed bytes for 6 of data: 100 - 300 gives -200%.
        QCOMPARE(riga.m_strNome, QString("(*) segreto.txt"));
        // Stored and encrypted: the 12-byte header makes the entry larger than its data.
        QCOMPARE(riga.Percentuale(), QString("-200%"));
    }

    void formati_data()
    {
        QTest::addColumn<quint64>("compresso");
        QTest::addColumn<quint64>("originale");
        QTest::addColumn<QString>("percentuale");
        // An empty original must be handled apart, since the ratio would divide by zero.
        QTest::newRow("vuoto") << quint64(0) << quint64(0) << "100%";
        QTest::newRow("metà") << quint64(50) << quint64(100) << "50%";
        // The packed share is what gets cut: 1 of 3 is 33.3, cut to 33, and 100 - 33 gives 67.
        // Cutting the saved part instead would give 66.
        QTest::newRow("arrotondato verso lo zero") << quint64(1) << quint64(3) << "67%";
        QTest::newRow("più grande") << quint64(118) << quint64(100) << "-18%";
        // Multiplying this size by 100 does not fit in 32 bits, so the calculation has to be wider
        // than that.
        QTest::newRow("4 GiB") << quint64(0xFFFFFFFFull) << quint64(0xFFFFFFFFull) << "0%";
        QTest::newRow("oltre 32 bit") << quint64(1) << quint64(0x1FFFFFFFFull) << "100%";
    }
    void formati()
    {
        QFETCH(quint64, compresso);
        QFETCH(quint64, originale);
        QFETCH(QString, percentuale);
        QCOMPARE(CFormatoRighe::Percentuale(compresso, originale), percentuale);
    }

    // The value is above 2147483647, the largest signed 32-bit number, and would turn negative if
    // it passed through one.
    void dimensioniGrandiNonNegative() { QCOMPARE(CFormatoRighe::Dimensione(3000000000ull), QString("3000000000")); }

    void data()
    {
        // 2024-03-09 07:05:42
        const std::uint16_t nData = static_cast<std::uint16_t>(((2024 - 1980) << 9) | (3 << 5) | 9);
        // DOS time keeps hours from bit 11, minutes from bit 5 and half the seconds below: 42 is
        // stored as 21 and must be doubled on reading.
        const std::uint16_t nOra = static_cast<std::uint16_t>((7 << 11) | (5 << 5) | 21);
        QCOMPARE(CFormatoRighe::Data(nData, nOra), QString("09/03/2024, 07:05:42"));
    }

    void tipi_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("tipo");
        QTest::newRow("senza estensione") << "LEGGIMI"
                                          << "File";
        // An unknown extension is shown in capitals followed by "File"; a name without one is just
        // "File".
        QTest::newRow("estensione ignota") << "dati.qqqzz"
                                           << "QQQZZ File";
        QTest::newRow("testo") << "nota.txt"
                               << "Documento in testo semplice";
    }
    void tipi()
    {
        QFETCH(QString, nome);
        QFETCH(QString, tipo);
        CTipiFile tipi;
        QCOMPARE(tipi.Tipo(nome), tipo);
        // A folder in front of the name must not change the type.
        QCOMPARE(tipi.Tipo("cartella\\" + nome), tipo);
    }

    void inCartellaENomeBase_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("cartella");
        QTest::addColumn<bool>("dentro");
        QTest::newRow("radice") << "a.txt"
                                << "" << true;
        QTest::newRow("non alla radice") << "d\\a.txt"
                                         << "" << false;
        QTest::newRow("diretto") << "d\\a.txt"
                                 << "d\\" << true;
        // Only files directly in the folder count, not those further down in d\e\.
        QTest::newRow("più in basso") << "d\\e\\a.txt"
                                      << "d\\" << false;
        // ab\x.txt contains b\x.txt as text, so the folder has to match from the start of the
        // name.
        QTest::newRow("prefisso simile") << "ab\\x.txt"
                                         << "b\\" << false;
        // The text "-1" as folder stands for the document's current folder, which the test sets to
        // cur\.
        QTest::newRow("cartella corrente") << "cur\\a.txt"
                                           << "-1" << true;
    }
    void inCartellaENomeBase()
    {
        QFETCH(QString, nome);
        QFETCH(QString, cartella);
        QFETCH(bool, dentro);
        CKerboDoc doc;
        doc.ImpostaCartellaCorrente("cur\\");
        QCOMPARE(doc.InCartella(nome, cartella), dentro);
        QCOMPARE(doc.NomeBase("docs\\img\\a.gif", false), QString("a.gif"));
        QCOMPARE(doc.NomeBase("cur\\sub\\a.gif", true), QString("a.gif"));
    }

    void totali()
    {
        const QByteArray ripetuto(5000, 'b');
        auto pDoc = Apri({{"a.txt", ripetuto}, {"b.txt", "12345", {}, 0}, {"c\\", {}}});
        QVERIFY(pDoc);
        // False adds up the entries and true sets the totals back to zero, as the checks show:
        // 5000 + 5 gives 5005, then 0.
        pDoc->CalcolaTotali(false);
        QCOMPARE(pDoc->TotaleOriginale(), std::uint64_t(5005));
        QVERIFY(pDoc->TotaleCompresso() < 5005);
        pDoc->CalcolaTotali(true);
        QCOMPARE(pDoc->TotaleOriginale(), std::uint64_t(0));
        pDoc->CalcolaTotali(false);
        // Once the document is marked closed, even the reset is ignored, so the sum just
        // calculated remains.
        pDoc->SegnaAperto(false);
        pDoc->CalcolaTotali(true);
        QCOMPARE(pDoc->TotaleOriginale(), std::uint64_t(5005));  // nothing without an open archive
    }

    // The mode the person gave the archive stays: opening, reading, extracting and closing never
    // change it, and one made read-only takes no change (its content stays byte for byte).
    void modoDelFileRispettato_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<bool>("bSolaLettura");
        QTest::newRow("sola lettura") << 0440 << true;
        QTest::newRow("scrivibile dal gruppo") << 0664 << false;
        // The group may write but the owner may not, and the owner's right decides: the archive
        // counts as read-only.
        QTest::newRow("solo il gruppo scrive") << 0460 << true;
    }
    void modoDelFileRispettato()
    {
        QFETCH(int, modo);
        QFETCH(bool, bSolaLettura);
        AmbienteProva ambiente;
        // All rows use the same path, so the test ends by making the file writable again for the
        // next row to create it anew.
        const QString strPercorso = m_cartella.filePath("modo.zip");
        QVERIFY(ArchivioProva::Crea(strPercorso, {{"a.txt", "x"}, {"b.txt", "y"}}));
        const QByteArray nomeFile = QFile::encodeName(strPercorso);
        QCOMPARE(::chmod(nomeFile.constData(), static_cast<mode_t>(modo)), 0);
        const QByteArray prima = ArchivioProva::Leggi(strPercorso);
        {
            // The inner block ends the document's life before the mode and bytes are checked, so
            // anything written on closing or destruction would be seen too.
            CKerboDoc doc;
            // Read-write mode is asked for in every row, and opening must succeed even where the
            // file does not allow writing.
            QCOMPARE(doc.ApriZip(strPercorso, zip::OpenMode::readWrite), int(CKerboDoc::Aperto));
            doc.Attacca(strPercorso);
            QCOMPARE(doc.SolaLettura(), bSolaLettura);
            QVERIFY(doc.EstraiTutto(m_cartella.filePath("fuori"), false));
            if (bSolaLettura)
                QVERIFY(!doc.EliminaIndici({0}));
            QVERIFY(doc.ChiudiZip(false));
        }
        struct stat st {};
        QCOMPARE(::stat(nomeFile.constData(), &st), 0);
        // The mask leaves out the file type, which st_mode holds together with the permission
        // bits.
        QCOMPARE(int(st.st_mode & 07777), modo);
        if (bSolaLettura)
            QCOMPARE(ArchivioProva::Leggi(strPercorso), prima);
        ::chmod(nomeFile.constData(), 0644);
    }

    void risultatiApertura_data()
    {
        QTest::addColumn<QByteArray>("contenuto");
        QTest::addColumn<int>("risultato");
        QTest::newRow("non uno zip") << QByteArray("solo testo, niente zip") << int(CKerboDoc::DirectoryNonTrovata);
        QTest::newRow("vuoto") << QByteArray() << int(CKerboDoc::DirectoryNonTrovata);
        // The lengths are given explicitly because the data contains zero bytes, which would end a
        // plain C string. Here the closing record of a ZIP is found, unlike in the rows above, but
        // no readable directory belongs to it, so the result is Fallito.
        QTest::newRow("directory rovinata")
            << (QByteArray("PK\x05\x06", 4) + QByteArray("\0\0\0\0\x01\0\x01\0\x2e\0\0\0\xff\xff\0\0\0\0", 18))
            << int(CKerboDoc::Fallito);
    }
    void risultatiApertura()
    {
        QFETCH(QByteArray, contenuto);
        QFETCH(int, risultato);
        const QString strPercorso = m_cartella.filePath("rotto.zip");
        ArchivioProva::Scrivi(strPercorso, contenuto);
        CKerboDoc doc;
        QCOMPARE(doc.ApriZip(strPercorso, zip::OpenMode::readWrite), risultato);
        // A path that does not exist has to fail, but which result it gives is left open. A new
        // document is used so that the attempt above has no influence.
        QCOMPARE(CKerboDoc().ApriZip(m_cartella.filePath("non/esiste.zip"), zip::OpenMode::readWrite) !=
                     CKerboDoc::Aperto,
                 true);
    }
};

QTEST_MAIN(TestDocumento)
#include "tst_documento.moc"
