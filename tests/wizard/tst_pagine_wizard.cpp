// The shipped page folder of the wizard: every page the program loads, with the title, the
// markers and the links the program relies on.

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

// Reads each listed page from the source tree and checks it as plain text, without the wizard
// running. pagine_data() gives one row per page with its name, its markers and its links, and
// pagine() opens the file of that name and looks for them. The page name serves twice, as file
// name and as title, so renaming a page means changing both of them and its row here.
class TestPagineWizard : public QObject {
    Q_OBJECT

private slots:
    // Markers are listed by bare name and links without their app: prefix; pagine() puts the rest
    // around them. An empty marker list means that no marker is checked, not that the page has
    // none, and extra links on a page go unnoticed too.
    void pagine_data()
    {
        QTest::addColumn<QString>("pagina");
        QTest::addColumn<QStringList>("segnaposto");
        QTest::addColumn<QStringList>("link");

        // Shared by the pages with both Back and Next. The others spell out their own list, such
        // as the last page of a task, which has Back but no Next.
        const QStringList nav{"indietro", "avanti"};
        QTest::newRow("index") << "index" << QStringList{} << QStringList{"estrai", "crea", "sposta", "aggiungi"};
        QTest::newRow("barrabassa") << "barrabassa" << QStringList{}
                                    << QStringList{"classico", "esci", "about", "guida", "skin"};
        QTest::newRow("rigacomando") << "rigacomando" << QStringList{"FILE", "RFILE", "AFILE", "SFILE", "DOVE"}
                                     << QStringList{"comandoestrai", "comandoaggiungi", "comandosposta"};
        QTest::newRow("estraiindex") << "estraiindex" << QStringList{} << QStringList{"avanti"};
        QTest::newRow("estraiapri") << "estraiapri" << QStringList{"NOME"} << nav + QStringList{"estraiapri"};
        QTest::newRow("estraidove") << "estraidove" << QStringList{"NOME", "ARCHIVIO", "DOVE"}
                                    << nav + QStringList{"estraidove"};
        QTest::newRow("estraiestrai") << "estraiestrai"
                                      << QStringList{"NOME", "ARCHIVIO", "DIR", "CARTELLA", "MESSAGGIO"}
                                      << nav + QStringList{"estraiestrai"};
        QTest::newRow("estraifine") << "estraifine" << QStringList{"NOME", "DIR", "CARTELLA"}
                                    << QStringList{"indietro", "estraiesplora", "fine"};
        QTest::newRow("creaindex") << "creaindex" << QStringList{} << QStringList{"avanti"};
        QTest::newRow("creaapri") << "creaapri" << QStringList{"NOME"} << nav + QStringList{"creaapri"};
        QTest::newRow("creaaggiungi") << "creaaggiungi" << QStringList{"NOME", "ARCHIVIO", "FILES"}
                                      << nav + QStringList{"creaaggiungi"};
        QTest::newRow("creafine") << "creafine" << QStringList{"NOME", "FILES"} << QStringList{"indietro", "fine"};
        QTest::newRow("aggiungiindex") << "aggiungiindex" << QStringList{} << QStringList{"avanti"};
        QTest::newRow("aggiungiapri") << "aggiungiapri" << QStringList{"APERTO"} << nav + QStringList{"aggiungiapri"};
        QTest::newRow("aggiungiaggiungi")
            << "aggiungiaggiungi" << QStringList{"NOME", "ARCHIVIO", "FILES"} << nav + QStringList{"aggiungiaggiungi"};
        QTest::newRow("aggiungifine") << "aggiungifine" << QStringList{"NOME", "FILES"}
                                      << QStringList{"indietro", "fine"};
        QTest::newRow("spostaindex") << "spostaindex" << QStringList{} << QStringList{"avanti"};
        QTest::newRow("spostaapri") << "spostaapri" << QStringList{"NOME"} << nav + QStringList{"spostaapri"};
        QTest::newRow("spostasposta") << "spostasposta" << QStringList{"NOME", "ARCHIVIO", "DRIVE"}
                                      << nav + QStringList{"spostasposta"};
        QTest::newRow("spostafine") << "spostafine" << QStringList{"NOME", "DRIVE"} << QStringList{"indietro", "fine"};
    }
    void pagine()
    {
        QFETCH(QString, pagina);
        QFETCH(QStringList, segnaposto);
        QFETCH(QStringList, link);
        // KERBO_SOURCE_DIR has to be a string literal, since it is joined to the one after it at
        // compile time.
        QFile file(QStringLiteral(KERBO_SOURCE_DIR "/pages/Vela/wizhtm/") + pagina + QStringLiteral(".htm"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString strTesto = QString::fromUtf8(file.readAll());
        // The page-style change finds the page again by its title.
        QVERIFY(strTesto.contains(QStringLiteral("<title>") + pagina + QStringLiteral("</title>")));
        for (const QString& strNome : segnaposto) {
            const QString strApertura = QStringLiteral("<!--") + strNome + QStringLiteral("-->");
            // One opening marker exactly: a missing one and a repeated one both fail.
            QCOMPARE(strTesto.count(strApertura), 1);
            // indexOf() gives -1 for a missing closing marker, which cannot be greater than the
            // position of the opening one, so absence and wrong order both fail here.
            QVERIFY2(strTesto.indexOf(QStringLiteral("<!--/") + strNome + QStringLiteral("-->")) >
                         strTesto.indexOf(strApertura),
                     qPrintable(strNome));
        }
        // The closing quote is part of the search: without it a link to estraiapri would also
        // satisfy the search for estrai.
        for (const QString& strLink : link)
            QVERIFY2(strTesto.contains(QStringLiteral("href=\"app:") + strLink + QLatin1Char('"')),
                     qPrintable(strLink));
    }
};

QTEST_MAIN(TestPagineWizard)
#include "tst_pagine_wizard.moc"
