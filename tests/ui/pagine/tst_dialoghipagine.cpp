/*
 * Drives the About box and the page dialog without a person at the screen. Each test builds a
 * scripted environment first and then a private page folder, whose path the dialog receives.
 * Dialogs run through the UI service take their answer from a queue and leave a record with
 * caption and text, which the tests compare, while links to the outside end up in the recording
 * shell. Links inside the button bar are followed by setting an "app:" address on it.
 */
#include "AmbienteProva.h"
#include "CartellaProgrammaProva.h"

#include "CAboutDlg.h"
#include "CHtmlCtrl.h"
#include "CTestiHtml.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

// The About box and the licence and acknowledgements pages.
class TestDialoghiPagine : public QObject {
    Q_OBJECT

private slots:
    void finestraInformazioni()
    {
        AmbienteProva ambiente;
        CartellaProgrammaProva programma;
        CAboutDlg dialogo(programma.Percorso());
        QCOMPARE(dialogo.windowTitle(), QStringLiteral("Lumvane: Kerbo Vela Edition"));
        QCOMPARE(dialogo.caption(), dialogo.windowTitle());
        QCOMPARE(dialogo.PulsanteOk()->text(), QStringLiteral("OK"));
        QCOMPARE(dialogo.PulsanteLicenza()->text(), QStringLiteral("Licenza"));
        QCOMPARE(dialogo.PulsanteRingraziamenti()->text(), QStringLiteral("Ringraziamenti"));
        const QList<QLabel*> aEtichette = dialogo.findChildren<QLabel*>();
        // Searches all the labels, so the version text may sit anywhere in the box.
        QVERIFY(std::any_of(aEtichette.begin(), aEtichette.end(), [](const QLabel* p) {
            return p->text() == QStringLiteral("Kerbo Vela Edition Versione 1.03");
        }));
        // These are object names of labels. A label that is missing and one with an empty picture
        // both fail, and the name is passed as the message to show which.
        for (const char* bitmap : {"217", "219", "224", "225", "228"}) {
            const auto* pImmagine = dialogo.findChild<QLabel*>(QString::fromLatin1(bitmap));
            QVERIFY2(pImmagine && !pImmagine->pixmap().isNull(), bitmap);
        }
        dialogo.adjustSize();
        CartellaProgrammaProva::Immagine(dialogo, QStringLiteral("about.png"));

        // The site's link goes to the desktop browser.
        emit dialogo.Sito()->linkActivated(QStringLiteral("http://www.lumvane.it/"));
        // Emitting the signal stands for a click; the recording shell must have received exactly
        // one request, with the address unchanged.
        QCOMPARE(ambiente.shell.requests().size(), 1);
        QCOMPARE(ambiente.shell.requests().first().target, QStringLiteral("http://www.lumvane.it/"));
    }

    void risposteDellaFinestraInformazioni_data()
    {
        QTest::addColumn<QString>("risposta");
        QTest::addColumn<int>("risultato");
        QTest::newRow("ok") << QStringLiteral("ok") << int(QDialog::Accepted);
        QTest::newRow("chiusa") << QStringLiteral("annulla") << int(QDialog::Rejected);
    }
    void risposteDellaFinestraInformazioni()
    {
        QFETCH(QString, risposta);
        QFETCH(int, risultato);
        AmbienteProva ambiente;
        // The answer has to be queued before the dialog runs, because it decides the result: "ok"
        // must give Accepted and "annulla" Rejected.
        ambiente.ui.addAnswer(risposta);
        CartellaProgrammaProva programma;
        CAboutDlg dialogo(programma.Percorso());
        QCOMPARE(platform::UiService::current().runDialog(dialogo), risultato);
        QCOMPARE(ambiente.ui.shown().size(), 1);
        QCOMPARE(ambiente.ui.shown().first().caption, QStringLiteral("Lumvane: Kerbo Vela Edition"));
        QCOMPARE(ambiente.ui.shown().first().text, QStringLiteral("Kerbo Vela Edition Versione 1.03"));
    }

    void pulsantiApronoLePagine_data()
    {
        QTest::addColumn<bool>("licenza");
        QTest::addColumn<QString>("pagina");
        QTest::newRow("Licenza") << true << QStringLiteral("licenza.htm");
        QTest::newRow("Ringraziamenti") << false << QStringLiteral("ringraziamenti.htm");
    }
    void pulsantiApronoLePagine()
    {
        QFETCH(bool, licenza);
        QFETCH(QString, pagina);
        AmbienteProva ambiente;
        // The click below runs the page dialog straight away, so its answer must already be
        // waiting.
        ambiente.ui.addAnswer(QStringLiteral("annulla"));
        CartellaProgrammaProva programma;
        CAboutDlg dialogo(programma.Percorso());
        (licenza ? dialogo.PulsanteLicenza() : dialogo.PulsanteRingraziamenti())->click();
        // The About box is never run here, only built, so the single record belongs to the page
        // dialog. Its text is the file name of the page, which shows that the button chose the
        // right one.
        QCOMPARE(ambiente.ui.shown().size(), 1);
        QCOMPARE(ambiente.ui.shown().first().kind, QStringLiteral("dialogo"));
        QCOMPARE(ambiente.ui.shown().first().caption, QStringLiteral("Lumvane Kerbo"));
        QCOMPARE(ambiente.ui.shown().first().text, pagina);
    }

    void pagineEBarra()
    {
        AmbienteProva ambiente;
        CartellaProgrammaProva programma;
        CTestiHtml dialogo(programma.Percorso(), QStringLiteral("licenza.htm"));
        QCOMPARE(dialogo.windowTitle(), QStringLiteral("Lumvane Kerbo"));
        QCOMPARE(dialogo.Pannello()->Titolo(), QStringLiteral("licenza"));
        QCOMPARE(dialogo.Barra()->Titolo(), QStringLiteral("tastiabout"));
        // A strict comparison: the last pixel row of the page pane lies above the first row of the
        // bar, so the two don't overlap.
        QVERIFY(dialogo.Pannello()->geometry().bottom() < dialogo.Barra()->geometry().top());
        dialogo.show();
        CartellaProgrammaProva::Immagine(dialogo, QStringLiteral("licenza.png"));

        // The bar's address changes the page in the other pane, and the transcript text has to
        // follow it.
        dialogo.Barra()->setSource(QUrl(QStringLiteral("app:ringraziamenti")));
        QCOMPARE(dialogo.Pannello()->Titolo(), QStringLiteral("ringraziamenti"));
        QCOMPARE(dialogo.transcriptText(), QStringLiteral("ringraziamenti.htm"));
        CartellaProgrammaProva::Immagine(dialogo, QStringLiteral("ringraziamenti.png"));
        dialogo.Barra()->setSource(QUrl(QStringLiteral("app:licenza")));
        QCOMPARE(dialogo.Pannello()->Titolo(), QStringLiteral("licenza"));
        // An unknown word after "app:" must not close the dialog.
        dialogo.Barra()->setSource(QUrl(QStringLiteral("app:sconosciuto")));
        QVERIFY(dialogo.isVisible());

        // Leaving through the bar hides the dialog and counts as Rejected, the same result as
        // cancelling.
        dialogo.Barra()->setSource(QUrl(QStringLiteral("app:esci")));
        QVERIFY(!dialogo.isVisible());
        QCOMPARE(dialogo.result(), int(QDialog::Rejected));
    }

    void pagineConCartellaMancante()
    {
        // Nothing is reported; the panes stay empty.
        AmbienteProva ambiente;
        // The folder exists but has no page sub-folder, so there is no file to load.
        QTemporaryDir vuota;
        CTestiHtml dialogo(vuota.path(), QStringLiteral("licenza.htm"));
        QVERIFY(dialogo.Pannello()->toPlainText().isEmpty());
        QVERIFY(ambiente.ui.shown().isEmpty());
    }
};

QTEST_MAIN(TestDialoghiPagine)
#include "tst_dialoghipagine.moc"
