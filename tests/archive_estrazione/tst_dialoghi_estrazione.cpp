// The dialogs around extraction as a person uses them: the overwrite question's answers, the
// destination dialog's list, browser and field, the wait dialog; and what each small dialog
// must show whole.

#include "AmbienteProva.h"
#include "CAttendere.h"
#include "CAvvertimentoPassword.h"
#include "CCommento.h"
#include "CEstrai.h"
#include "CKerboDoc.h"
#include "CPassword.h"
#include "CProprietaDialog.h"
#include "CRinominaArchivio.h"
#include "CSiNoTutti.h"
#include "StringTable.h"
#include "Testi.h"

#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QtTest>

// Qt Test runs each private slot as one test, and a slot with a matching "_data" slot once per
// row. The dialogs are driven in two ways: by answers queued in the ui of AmbienteProva, which are
// then used by the dialog that runs, or by calling handlers and sending key and mouse events to
// the widgets. The class has no fields, so each test builds its own dialogs and no test depends on
// another having run.
class TestDialoghiEstrazione : public QObject {
    Q_OBJECT
private slots:
    void siNoTutti_data();
    void siNoTutti();
    void siNoTuttiEscape();
    void estraiElencoOrdinato();
    void estraiDoppioClic();
    void estraiSfoglia_data();
    void estraiSfoglia();
    void estraiCheCosa_data();
    void estraiCheCosa();
    void attendere();
    void domandeDiDimensioneFissa();
    void testiInteri();
    void tabNelCommento();
};

// The expected enum value travels as an int, so the column needs no metatype for Sovrascrittura.
// The last two rows fix the cautious outcome: a dismissed question and an empty answer list both
// give No, which keeps the file on disk.
void TestDialoghiEstrazione::siNoTutti_data()
{
    QTest::addColumn<QStringList>("risposte");
    QTest::addColumn<int>("modo");
    QTest::newRow("si") << QStringList{"si"} << int(Sovrascrittura::Si);
    QTest::newRow("ok: il pulsante predefinito") << QStringList{"ok"} << int(Sovrascrittura::Si);
    QTest::newRow("no") << QStringList{"no"} << int(Sovrascrittura::No);
    QTest::newRow("si-tutti") << QStringList{"si-tutti"} << int(Sovrascrittura::SiTutti);
    QTest::newRow("no-nessuno") << QStringList{"no-nessuno"} << int(Sovrascrittura::NoNessuno);
    QTest::newRow("escape") << QStringList{"annulla"} << int(Sovrascrittura::No);
    QTest::newRow("nessuna risposta") << QStringList{} << int(Sovrascrittura::No);
}

void TestDialoghiEstrazione::siNoTutti()
{
    QFETCH(QStringList, risposte);
    QFETCH(int, modo);
    AmbienteProva ambiente;
    // The answers have to be queued before the question is asked, because ChiediSovrascrittura
    // returns with the choice already made. For the row without answers the loop adds nothing.
    for (const QString& strRisposta : risposte)
        ambiente.ui.addAnswer(strRisposta);
    QCOMPARE(int(CSiNoTutti::ChiediSovrascrittura(QStringLiteral("/out/a.txt"))), modo);
    QCOMPARE(ambiente.ui.shown().size(), 1);
    QCOMPARE(ambiente.ui.shown().at(0).caption, QStringLiteral("Attenzione !"));
    QCOMPARE(ambiente.ui.shown().at(0).text,
             QStringLiteral("/out/a.txt\n") + StringTable::kerbo().text(Testo::DomandaSovrascrivere));
}

void TestDialoghiEstrazione::siNoTuttiEscape()
{
    // Chiedi is a value that neither check below expects, so No can only be there because the
    // dialog wrote it through the pointer.
    Sovrascrittura modo = Sovrascrittura::Chiedi;
    CSiNoTutti dialogo(QStringLiteral("a\n"), QStringLiteral("?"), &modo);
    dialogo.show();
    QTest::keyClick(&dialogo, Qt::Key_Escape);
    QCOMPARE(modo, Sovrascrittura::No);
    QVERIFY(!dialogo.isVisible());

    CSiNoTutti altro(QStringLiteral("a\n"), QStringLiteral("?"), &modo);
    altro.show();
    // The button is looked up by its object name, "4". The variable still holds No from the first
    // dialog, so NoNessuno proves that this click wrote it.
    QTest::mouseClick(altro.findChild<QPushButton*>(QStringLiteral("4")), Qt::LeftButton);
    QCOMPARE(modo, Sovrascrittura::NoNessuno);
}

void TestDialoghiEstrazione::estraiElencoOrdinato()
{
    QString strDestinazione = QStringLiteral("/recente");
    // Two of the five folders are empty strings and must not become rows. The order expected
    // ignores case: "/alfa" comes before "/Beta", although a plain comparison of character codes
    // would put the capital B first.
    CEstrai dialogo(&strDestinazione, {QStringLiteral("/recente"), QString(), QStringLiteral("/Beta"),
                                       QStringLiteral("/alfa"), QString()});
    QCOMPARE(dialogo.CartelleElencate(),
             (QStringList{QStringLiteral("/alfa"), QStringLiteral("/Beta"), QStringLiteral("/recente")}));
    QCOMPARE(dialogo.Destinazione(), QStringLiteral("/recente"));
    QCOMPARE(dialogo.caption(), QStringLiteral("Estrai file dallo Zip"));
    // The trailing space belongs to the label, so the comparison fails if someone trims it.
    QCOMPARE(dialogo.findChild<QPushButton*>(QStringLiteral("1"))->text(), QStringLiteral("Estrai "));
    QVERIFY(dialogo.findChild<QPushButton*>(QStringLiteral("1"))->isDefault());
}

void TestDialoghiEstrazione::estraiDoppioClic()
{
    AmbienteProva ambiente;
    QString strDestinazione;
    CEstrai dialogo(&strDestinazione, {QStringLiteral("/uno"), QStringLiteral("/due")});
    auto* pElenco = dialogo.findChild<QListWidget*>(QStringLiteral("1031"));
    QVERIFY(pElenco);
    // The list is sorted, so its rows are "/due" and "/uno": item 1 is "/uno" although it was
    // passed first. The handler is called directly with the row, and its effect is read from the
    // field before the dialog is run.
    dialogo.OnDoppioClic(pElenco->item(1));
    QCOMPARE(dialogo.Destinazione(), QStringLiteral("/uno"));
    ambiente.ui.addAnswer(QStringLiteral("ok"));
    QCOMPARE(ambiente.ui.runDialog(dialogo), int(QDialog::Accepted));
    QCOMPARE(strDestinazione, QStringLiteral("/uno"));
}

// An answer starting with "percorso:" stands for the folder picked in the browser, while "annulla"
// closes the browser without a choice and must leave the field as it was.
void TestDialoghiEstrazione::estraiSfoglia_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("risposta");
    QTest::addColumn<QString>("dopo");
    QTest::newRow("parte dal campo") << "/parti/qui"
                                     << "percorso:/scelta"
                                     << "/scelta";
    QTest::newRow("campo vuoto") << ""
                                 << "percorso:/scelta"
                                 << "/scelta";
    QTest::newRow("annullato lascia il campo") << "/parti/qui"
                                               << "annulla"
                                               << "/parti/qui";
}

void TestDialoghiEstrazione::estraiSfoglia()
{
    QFETCH(QString, campo);
    QFETCH(QString, risposta);
    QFETCH(QString, dopo);
    AmbienteProva ambiente;
    QString strDestinazione = campo;
    CEstrai dialogo(&strDestinazione, {});
    ambiente.ui.addAnswer(risposta);
    dialogo.OnSfoglia();
    QCOMPARE(dialogo.Destinazione(), dopo);
    QCOMPARE(ambiente.ui.shown().size(), 1);
    QCOMPARE(ambiente.ui.shown().at(0).kind, QStringLiteral("cartella"));
    QCOMPARE(ambiente.ui.shown().at(0).caption, StringTable::kerbo().text(Testo::TitoloCartellaEstrazione));
    // The text recorded for the browser is the folder it started from, not the one chosen: in the
    // first row it is "/parti/qui" while the field ends as "/scelta". An empty field gives an
    // empty start.
    QCOMPARE(ambiente.ui.shown().at(0).text, campo);
    // The browser only fills the field: the caller's destination waits for "Estrai ".
    QCOMPARE(strDestinazione, campo);
}

// "casella:0" picks all files and "casella:1" the selected ones. With 3 rows selected both choices
// can be made; with 0 the second is disabled and "casella:1" changes nothing; with SoloTutti there
// are no radio buttons and the same answer is again without effect.
void TestDialoghiEstrazione::estraiCheCosa_data()
{
    QTest::addColumn<int>("selezionati");
    QTest::addColumn<QString>("risposta");
    QTest::addColumn<bool>("sceltaMostrata");
    QTest::addColumn<bool>("selezionatiPossibili");
    QTest::addColumn<bool>("soloSelezionati");
    QTest::newRow("righe selezionate: preselezionate") << 3 << "ok" << true << true << true;
    QTest::newRow("righe selezionate, casella:0 sceglie tutti") << 3 << "ok casella:0" << true << true << false;
    QTest::newRow("nessuna riga: solo tutti") << 0 << "ok casella:1" << true << false << false;
    QTest::newRow("riga di comando: nessuna scelta")
        << int(CEstrai::SoloTutti) << "ok casella:1" << false << false << false;
}

// What the dialog offers to extract, and how a person or a script chooses it.
void TestDialoghiEstrazione::estraiCheCosa()
{
    QFETCH(int, selezionati);
    QFETCH(QString, risposta);
    QFETCH(bool, sceltaMostrata);
    QFETCH(bool, selezionatiPossibili);
    QFETCH(bool, soloSelezionati);
    AmbienteProva ambiente;
    QString strDestinazione = QStringLiteral("/fuori");
    CEstrai dialogo(&strDestinazione, {}, selezionati);
    auto* pTutti = dialogo.findChild<QRadioButton*>(QStringLiteral("tutti"));
    auto* pSelezionati = dialogo.findChild<QRadioButton*>(QStringLiteral("selezionati"));
    QCOMPARE(pTutti != nullptr, sceltaMostrata);
    // With SoloTutti findChild returns null for the button, so the two guarded blocks must not
    // touch either pointer.
    if (sceltaMostrata) {
        QCOMPARE(pTutti->text(), QStringLiteral("Tutti i file"));
        QCOMPARE(pSelezionati->text(), QStringLiteral("File selezionati"));
        QCOMPARE(pSelezionati->isEnabled(), selezionatiPossibili);
    }
    ambiente.ui.addAnswer(risposta);
    QCOMPARE(ambiente.ui.runDialog(dialogo), int(QDialog::Accepted));
    QCOMPARE(dialogo.SoloSelezionati(), soloSelezionati);
    if (sceltaMostrata) {
        QCOMPARE(pSelezionati->isChecked(), soloSelezionati);
        QCOMPARE(pTutti->isChecked(), !soloSelezionati);
    }
}

// Questions and the wait dialog are not windows to resize: a window manager draws no resize
// handle under their buttons, and the wait dialog keeps its size whatever name it shows.
void TestDialoghiEstrazione::domandeDiDimensioneFissa()
{
    // The mode and the two strings are declared before the dialogs that receive their addresses,
    // so they are destroyed after them.
    Sovrascrittura modo = Sovrascrittura::Chiedi;
    QString strPassword;
    QString strNome;
    CSiNoTutti sovrascrivi(QStringLiteral("/a/b.txt\n"), QStringLiteral("?"), &modo);
    CPassword password(&strPassword);
    CAvvertimentoPassword avvertimento;
    CRinominaArchivio rinomina(&strNome);
    CProprietaDialog proprieta(true, {});
    const std::unique_ptr<CAttendere> pAttesa = CAttendere::Crea();
    // The casts give the braced list a single element type; without them the loop could not deduce
    // what it runs over, since the dialogs are of different classes.
    for (QDialog* pDialogo :
         {static_cast<QDialog*>(&sovrascrivi), static_cast<QDialog*>(&password), static_cast<QDialog*>(&avvertimento),
          static_cast<QDialog*>(&rinomina), static_cast<QDialog*>(&proprieta), static_cast<QDialog*>(pAttesa.get())}) {
        pDialogo->show();
        QCoreApplication::processEvents();
        // Equal minimum and maximum sizes are how Qt expresses a window that cannot be resized.
        // The events are processed first so that the layout has settled, and the title tells which
        // dialog failed.
        QVERIFY2(pDialogo->minimumSize() == pDialogo->maximumSize(), qPrintable(pDialogo->windowTitle()));
        pDialogo->hide();
    }
    const QSize prima = pAttesa->size();
    // The name is 8 times 34 characters plus "file.txt", 280 in all, far longer than a label would
    // show without growing.
    pAttesa->MostraStato({1, 2, QStringLiteral("una/cartella/dal/nome/molto/lungo/").repeated(8) + "file.txt"});
    QCOMPARE(pAttesa->size(), prima);
}

// The steps follow the life of one wait dialog: created hidden, shown with its animation running,
// given a progress state, asked to cancel, and hidden with the animation stopped. The checks
// depend on that order.
void TestDialoghiEstrazione::attendere()
{
    const std::unique_ptr<CAttendere> pAttesa = CAttendere::Crea();
    QVERIFY(!pAttesa->isVisible());
    // The rest of the program takes no input while the work goes on; the dialog does.
    QCOMPARE(pAttesa->windowModality(), Qt::ApplicationModal);
    QCOMPARE(pAttesa->windowTitle(), QStringLiteral("Lumvane Kerbo : Lavori in Corso"));
    pAttesa->Mostra();
    QVERIFY(pAttesa->isVisible());
    QCOMPARE(pAttesa->Testo(), StringTable::kerbo().text(Testo::Attendere));
    QVERIFY(pAttesa->AnimazioneAttiva());

    // The entry at hand and the fraction done.
    pAttesa->MostraStato({250, 1000, QStringLiteral("docs/lettera.txt")});
    QCOMPARE(pAttesa->Voce(), QStringLiteral("docs/lettera.txt"));
    QProgressBar* pBarra = pAttesa->findChild<QProgressBar*>();
    QVERIFY(pBarra);
    // 250 of 1000 is a quarter, so four times the value must equal the maximum. Comparing the
    // ratio leaves the bar free to use its own scale: 25 of 100 would pass as well.
    QCOMPARE(pBarra->value() * 4, pBarra->maximum());

    // Escape is "Annulla": asked for, while the dialog waits for the work to stop.
    QVERIFY(!pAttesa->Annullata());
    QTest::keyClick(pAttesa.get(), Qt::Key_Escape);
    QVERIFY(pAttesa->Annullata());
    QVERIFY(pAttesa->isVisible());
    pAttesa->Nascondi();
    QVERIFY(!pAttesa->isVisible());
    QVERIFY(!pAttesa->AnimazioneAttiva());
}

void TestDialoghiEstrazione::testiInteri()
{
    const std::unique_ptr<CAttendere> pAttesa = CAttendere::Crea();
    pAttesa->Mostra();
    // The title is measured in the dialog's own font and 100 pixels are added, so a title 200
    // pixels wide needs a dialog of at least 300.
    QVERIFY(pAttesa->width() >= pAttesa->fontMetrics().horizontalAdvance(pAttesa->windowTitle()) + 100);
    pAttesa->Nascondi();

    CProprietaDialog::Valori valori;
    valori.strNome = QStringLiteral("documenti\\immagini\\una fotografia dal nome lungo.jpg");
    valori.strOriginale = QStringLiteral("1234.56 Kb");
    valori.strCompressa = QStringLiteral("1200.00 Kb");
    valori.strPercentuale = QStringLiteral("3%");
    valori.strEtichetta = QStringLiteral("Data Ultima Modifica");
    valori.strValore = QStringLiteral("18/12/2026, 19:27:45");
    CProprietaDialog dialogo(true, valori);
    dialogo.show();
    // The fields get their final widths when the window is laid out and shown, so measuring them
    // earlier could compare the texts with provisional sizes.
    QVERIFY(QTest::qWaitForWindowExposed(&dialogo));
    for (const QLineEdit* pCampo : dialogo.findChildren<QLineEdit*>())
        QVERIFY2(pCampo->width() >= pCampo->fontMetrics().horizontalAdvance(pCampo->text()),
                 qPrintable(pCampo->text()));
}

// Tab in the comment editor has to move on to a button instead of inserting a tab character, so
// that the dialog can be used from the keyboard.
void TestDialoghiEstrazione::tabNelCommento()
{
    AmbienteProva ambiente;
    CCommento dialogo(QStringLiteral("note.txt"), QString());
    dialogo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialogo));
    QTextEdit* pTesto = dialogo.findChild<QTextEdit*>();
    pTesto->setFocus();
    QTest::keyClick(pTesto, Qt::Key_Tab);
    QVERIFY(pTesto->toPlainText().isEmpty());
    // The cast gives null both when another kind of widget has the focus and when none has it, so
    // either case fails the test.
    QVERIFY(qobject_cast<QPushButton*>(QApplication::focusWidget()));
}

// The macro supplies main with the application object that widgets need. The moc file is included
// below it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestDialoghiEstrazione)
#include "tst_dialoghi_estrazione.moc"
