/*
 * Checks how page files are filled between comment markers and how the folder holding those pages
 * is chosen. The filling tests write a page to a temporary file, run the editor on it and compare
 * the bytes left on disk. The folder tests build small trees to check that names are matched
 * whatever their case, and when a working copy takes the place of the installed pages. Only files
 * and strings are involved, so the program runs without a GUI application.
 */
#include "CCartellaPagine.h"
#include "CLVModificaHtml.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

// The marker editing of page files and the page folder lookup.
class TestModificaHtml : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_cartella;

    // The tests that call this share one file name, so each call replaces the page before it; a
    // path returned earlier then leads to the new text.
    QString Scrivi(const QByteArray& testo)
    {
        const QString strPercorso = m_cartella.filePath(QStringLiteral("pagina.htm"));
        QFile file(strPercorso);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(testo);
        return strPercorso;
    }
    static QByteArray Leggi(const QString& strPercorso)
    {
        QFile file(strPercorso);
        // A file that can't be opened reads as empty, so a comparison with any expected text that
        // isn't empty fails.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void riempimento_data()
    {
        QTest::addColumn<QByteArray>("pagina");
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QByteArray>("attesa");

        // The markers themselves stay in the page, which lets the same place be filled again
        // later.
        QTest::newRow("vuoto") << QByteArray("<p><!--NOME--><!--/NOME--></p>") << QStringLiteral("a.zip")
                               << QByteArray("<p><!--NOME-->a.zip<!--/NOME--></p>");
        // Old text is removed up to the closing marker, line break included.
        QTest::newRow("testo vecchio sostituito")
            << QByteArray("<p><!--NOME-->vecchio\r\ntesto<!--/NOME--></p>") << QStringLiteral("nuovo")
            << QByteArray("<p><!--NOME-->nuovo<!--/NOME--></p>");
        QTest::newRow("manca il marcatore")
            << QByteArray("<p>nessun segnaposto</p>") << QStringLiteral("x") << QByteArray("<p>nessun segnaposto</p>");
        // Marker names are matched by exact case: "nome" is not "NOME", and the page stays as it
        // was.
        QTest::newRow("maiuscole diverse")
            << QByteArray("<!--nome--><!--/nome-->") << QStringLiteral("x") << QByteArray("<!--nome--><!--/nome-->");
        // Without a closing marker the end of the old text is unknown, so nothing is removed and
        // the value goes in front: "vecchio" becomes "xvecchio".
        QTest::newRow("senza chiusura: si accumula") << QByteArray("<p><!--NOME-->vecchio</p>") << QStringLiteral("x")
                                                     << QByteArray("<p><!--NOME-->xvecchio</p>");
        QTest::newRow("solo la prima coppia")
            << QByteArray("<!--NOME-->a<!--/NOME--> <!--NOME-->b<!--/NOME-->") << QStringLiteral("x")
            << QByteArray("<!--NOME-->x<!--/NOME--> <!--NOME-->b<!--/NOME-->");
        // A closing marker standing before the opening one doesn't end the section. Both "a" and
        // "b" stay, and "x" goes right after the opening marker.
        QTest::newRow("chiusura prima dell'apertura") << QByteArray("<!--/NOME-->a<!--NOME-->b") << QStringLiteral("x")
                                                      << QByteArray("<!--/NOME-->a<!--NOME-->xb");
        // NOMEX begins with NOME, but the whole marker has to match, so its "a" is untouched and
        // the "b" of NOME is replaced.
        QTest::newRow("nome prefisso di un altro")
            << QByteArray("<!--NOMEX-->a<!--/NOMEX--><!--NOME-->b<!--/NOME-->") << QStringLiteral("x")
            << QByteArray("<!--NOMEX-->a<!--/NOMEX--><!--NOME-->x<!--/NOME-->");
        // The value goes in as it is, with its tags and quotes not escaped, and is written as
        // UTF-8: the letter è becomes the two bytes C3 A8.
        QTest::newRow("valore con markup e utf-8")
            << QByteArray("<!--NOME--><!--/NOME-->") << QStringLiteral("<p align=\"center\">è</p>")
            << QByteArray("<!--NOME--><p align=\"center\">\xc3\xa8</p><!--/NOME-->");
    }
    void riempimento()
    {
        QFETCH(QByteArray, pagina);
        QFETCH(QString, valore);
        QFETCH(QByteArray, attesa);
        const QString strPercorso = Scrivi(pagina);
        CLVModificaHtml::RiempiPagina(strPercorso, {{QStringLiteral("NOME"), valore}});
        QCOMPARE(Leggi(strPercorso), attesa);
    }

    void riempitoDueVolteTieneSoloIlSecondo()
    {
        const QString strPercorso = Scrivi("a <!--NOME--><!--/NOME--> b");
        QVERIFY(CLVModificaHtml::RiempiPagina(strPercorso, {{QStringLiteral("NOME"), QStringLiteral("uno")}}));
        // The second fill has to find the markers left by the first and remove "uno" before adding
        // "due".
        QVERIFY(CLVModificaHtml::RiempiPagina(strPercorso, {{QStringLiteral("NOME"), QStringLiteral("due")}}));
        QCOMPARE(Leggi(strPercorso), QByteArray("a <!--NOME-->due<!--/NOME--> b"));
    }

    void esitiDelleOperazioni()
    {
        // A has both markers, B just the opening one and C neither, which gives clearing and
        // inserting a case that works and one that fails.
        const QString strPercorso = Scrivi("<!--A--><!--/A--><!--B-->");
        CLVModificaHtml editor;
        QVERIFY(!editor.ClearSection(QStringLiteral("A")));  // nothing loaded
        QVERIFY(!editor.SaveFile());
        QVERIFY(!editor.Release());
        QVERIFY(editor.LoadFile(strPercorso));
        QVERIFY(!editor.LoadFile(strPercorso));  // loaded already
        QVERIFY(editor.ClearSection(QStringLiteral("A")));
        QVERIFY(!editor.ClearSection(QStringLiteral("B")));  // no closing marker
        // Inserting needs the opening marker alone, so it works on B although clearing B has just
        // failed.
        QVERIFY(editor.InsertAfterMarker(QStringLiteral("B"), QStringLiteral("b")));
        QVERIFY(!editor.InsertAfterMarker(QStringLiteral("C"), QStringLiteral("c")));
        const QString strCopia = m_cartella.filePath(QStringLiteral("copia.htm"));
        QVERIFY(editor.SaveFile(strCopia));
        // The folder "manca" doesn't exist, so saving there fails. The page stays loaded all the
        // same, as the Release that follows still succeeds.
        QVERIFY(!editor.SaveFile(m_cartella.filePath(QStringLiteral("manca/copia.htm"))));
        QVERIFY(editor.Release());
        QVERIFY(!editor.Caricato());
        // Saving under another path puts the edit in the copy and leaves the loaded file
        // unchanged.
        QCOMPARE(Leggi(strCopia), QByteArray("<!--A--><!--/A--><!--B-->b"));
        QCOMPARE(Leggi(strPercorso), QByteArray("<!--A--><!--/A--><!--B-->"));
    }

    void fileMancanteNonVieneCreato()
    {
        const QString strPercorso = m_cartella.filePath(QStringLiteral("non-esiste.htm"));
        QVERIFY(!CLVModificaHtml::RiempiPagina(strPercorso, {{QStringLiteral("NOME"), QStringLiteral("x")}}));
        // A failed fill must not leave an empty file behind.
        QVERIFY(!QFile::exists(strPercorso));
    }

    void cartellaPagineSenzaRiguardoAlleMaiuscole_data()
    {
        QTest::addColumn<QString>("sulDisco");
        QTest::addColumn<QString>("richiesta");
        QTest::addColumn<QString>("attesa");
        QTest::newRow("uguale") << QStringLiteral("Vela/pages") << QStringLiteral("pages")
                                << QStringLiteral("Vela/pages/");
        QTest::newRow("Pages su pages") << QStringLiteral("Vela/pages") << QStringLiteral("Pages")
                                        << QStringLiteral("Vela/pages/");
        QTest::newRow("pages su Pages") << QStringLiteral("Vela/Pages") << QStringLiteral("pages")
                                        << QStringLiteral("Vela/Pages/");
        // Both levels differ in case here: the style folder is found as "vela" and the request
        // "Pages" as "PAGES", and the result uses the spelling on the disk.
        QTest::newRow("stile minuscolo") << QStringLiteral("vela/PAGES") << QStringLiteral("Pages")
                                         << QStringLiteral("vela/PAGES/");
        // With nothing to match, the requested spelling comes back as a path, even though no such
        // folder exists.
        QTest::newRow("manca") << QStringLiteral("Vela/altro") << QStringLiteral("Pages")
                               << QStringLiteral("Vela/Pages/");
    }
    void cartellaPagineSenzaRiguardoAlleMaiuscole()
    {
        QFETCH(QString, sulDisco);
        QFETCH(QString, richiesta);
        QFETCH(QString, attesa);
        QTemporaryDir programma;
        QVERIFY(QDir(programma.path()).mkpath(sulDisco));
        const QString strProgramma = programma.path() + QLatin1Char('/');
        QCOMPARE(CCartellaPagine::Cartella(strProgramma, richiesta), strProgramma + attesa);
        // Without the trailing separator the result is the same.
        QCOMPARE(CCartellaPagine::Cartella(programma.path(), richiesta), strProgramma + attesa);
    }

    void cartellaScrittaEsattaVince()
    {
        QTemporaryDir programma;
        // Two folders that differ only in case need a file system that tells them apart. Each
        // request must then get its exact match and not the first one that fits when case is
        // ignored.
        QDir(programma.path()).mkpath(QStringLiteral("Vela/pages"));
        QDir(programma.path()).mkpath(QStringLiteral("Vela/Pages"));
        QCOMPARE(CCartellaPagine::NomeSulDisco(programma.path() + QStringLiteral("/Vela"), QStringLiteral("Pages")),
                 QStringLiteral("Pages"));
        QCOMPARE(CCartellaPagine::NomeSulDisco(programma.path() + QStringLiteral("/Vela"), QStringLiteral("pages")),
                 QStringLiteral("pages"));
    }

    // The pages of an installed Kerbo are rewritten in a copy of the user's own, made again
    // when the installed pages are newer.
    void copiaPerUtente()
    {
        QTemporaryDir installata;
        QTemporaryDir utente;
        const QString strDa = installata.path() + QStringLiteral("/Vela/");
        const QString strA = utente.path() + QStringLiteral("/Lumvane/Kerbo/Vela/");
        QDir().mkpath(strDa + QStringLiteral("wizhtm"));
        QDir().mkpath(strDa + QStringLiteral("pages"));
        // QVERIFY returns from the function it stands in, which here is the lambda: a file that
        // can't be opened marks the test as failed, but the test body carries on.
        const auto scrivi = [](const QString& strPercorso, const QByteArray& testo) {
            QFile file(strPercorso);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(testo);
        };
        scrivi(strDa + QStringLiteral("wizhtm/index.htm"), "indice");
        scrivi(strDa + QStringLiteral("pages/start.htm"), "inizio");

        // With true as the last argument the installed folder is itself the working folder and no
        // copy is made. With false the pages are copied to strA, whose parent folders don't exist
        // yet and have to be created.
        QCOMPARE(CCartellaPagine::CartellaDiLavoro(strDa, strA, true), strDa);
        QVERIFY(!QFileInfo::exists(strA));

        QCOMPARE(CCartellaPagine::CartellaDiLavoro(strDa, strA, false), strA);
        QCOMPARE(Leggi(strA + QStringLiteral("wizhtm/index.htm")), QByteArray("indice"));
        QCOMPARE(Leggi(strA + QStringLiteral("pages/start.htm")), QByteArray("inizio"));

        // The copy's own fills stay while the installed pages are the same.
        scrivi(strA + QStringLiteral("wizhtm/index.htm"), "riempita");
        QCOMPARE(CCartellaPagine::CartellaDiLavoro(strDa, strA, false), strA);
        QCOMPARE(Leggi(strA + QStringLiteral("wizhtm/index.htm")), QByteArray("riempita"));

        // A page missing from the copy, or newer installed pages: copied again.
        QFile::remove(strA + QStringLiteral("pages/start.htm"));
        QCOMPARE(CCartellaPagine::CartellaDiLavoro(strDa, strA, false), strA);
        QCOMPARE(Leggi(strA + QStringLiteral("pages/start.htm")), QByteArray("inizio"));
        scrivi(strDa + QStringLiteral("wizhtm/index.htm"), "indice nuovo");
        // The new text may carry almost the same time as the copy, so the file's time is moved 60
        // seconds ahead to make it clearly newer. setFileTime works on an open file, hence the
        // ReadWrite.
        QFile nuova(strDa + QStringLiteral("wizhtm/index.htm"));
        QVERIFY(nuova.open(QIODevice::ReadWrite));
        QVERIFY(nuova.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        nuova.close();
        QCOMPARE(CCartellaPagine::CartellaDiLavoro(strDa, strA, false), strA);
        // Renewing the copy replaces the page that had been filled, so "riempita" must be gone.
        QCOMPARE(Leggi(strA + QStringLiteral("wizhtm/index.htm")), QByteArray("indice nuovo"));
    }

    void senzaPagineInstallateNienteCopia()
    {
        QTemporaryDir installata;
        QTemporaryDir utente;
        const QString strA = utente.path() + QStringLiteral("/Vela/");
        // A copy is asked for, but with no installed folder to take it from the installed path
        // comes back, now with a trailing separator, and strA isn't created.
        QCOMPARE(CCartellaPagine::CartellaDiLavoro(installata.path() + QStringLiteral("/Vela"), strA, false),
                 installata.path() + QStringLiteral("/Vela/"));
        QVERIFY(!QFileInfo::exists(strA));
    }

    void cartellaDiSolaLetturaUsaLaCopia()
    {
        if (geteuid() == 0)
            QSKIP("every folder can be written by root");
        QTemporaryDir programma;
        QDir().mkpath(programma.filePath(QStringLiteral("Vela/pages")));
        QFile file(programma.filePath(QStringLiteral("Vela/pages/start.htm")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // Reading and entering the folder stay allowed, so the page can still be found and copied;
        // just writing is refused.
        QFile::setPermissions(programma.filePath(QStringLiteral("Vela/pages")), QFile::ReadOwner | QFile::ExeOwner);
        QCOMPARE(CCartellaPagine::Cartella(programma.path(), QStringLiteral("pages")),
                 CCartellaPagine::CartellaCopia() + QStringLiteral("pages/"));
        // Write permission is given back because the temporary folder can't delete the page inside
        // a read-only folder when it goes out of scope.
        QFile::setPermissions(programma.filePath(QStringLiteral("Vela/pages")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

QTEST_GUILESS_MAIN(TestModificaHtml)
#include "tst_modificahtml.moc"
