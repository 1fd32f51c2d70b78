// The tip of the day: wrapping, painting, the numbers of the cycle in the settings, the dialog's
// choice of showing tips at start, the commands and the start-up step that show it.

#include "AmbienteProva.h"
#include "CConfermaAssociazione.h"
#include "CKerboApp.h"
#include "CLVRegistro.h"
#include "CMainFrame.h"
#include "CStartupTip.h"
#include "CTabellaComandi.h"
#include "CTrucchi.h"
#include "CTruccoDialog.h"
#include "IdComandi.h"
#include "StringTable.h"

#include <QComboBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

const QString impostazioni = QStringLiteral("Software\\Lumvane\\Kerbo\\Impostazioni");

// Tests call this before the code under test reads the number back, since the dialogs and the
// application take their state from the same key that Leggi checks afterwards.
void Scrivi(const QString& strNome, int nValore)
{
    CLVRegistro registro;
    registro.Open(impostazioni, true);
    registro.WriteDWORD(strNome, nValore);
}

// A key that does not open gives -100, while -99 is what ReadDWORD is handed as its last argument.
// No test expects either, so an unreadable value cannot pass for a stored one.
int Leggi(const QString& strNome)
{
    CLVRegistro registro;
    return registro.Open(impostazioni, false) ? registro.ReadDWORD(strNome, false, -99) : -100;
}

// The tips each dialog shown so far started with, by their number.
QList<int> TrucchiMostrati(const AmbienteProva& ambiente)
{
    QList<int> aNumeri;
    for (const auto& mostrato : ambiente.ui.shown()) {
        // Start-up can bring up other dialogs too; only those with the tip's caption count.
        if (mostrato.caption != QStringLiteral("Trucco del Giorno :"))
            continue;
        // Stays 0 when the text matches none of the 15 tips, so the comparison in the calling test
        // fails instead of skipping the dialog.
        int nTrovato = 0;
        for (int n = 1; n <= 15 && !nTrovato; ++n) {
            if (mostrato.text == CTrucchi::TestoTrucco(n).simplified())
                nTrovato = n;
        }
        aNumeri << nTrovato;
    }
    return aNumeri;
}

// Builds words of one repeated letter, going back to a after z, so neighbouring words differ and a
// lost or swapped one shows up in the comparison.
QString Parole(int nParole, int nLettere)
{
    QStringList aParole;
    for (int i = 0; i < nParole; ++i)
        aParole << QString(nLettere, QChar('a' + i % 26));
    return aParole.join(' ');
}

}  // namespace

// Slots ending in _data feed the rows of the test with the same name. Tests that go through the
// settings build their own AmbienteProva first, and read the recorded dialogs from it.
class TestTrucchi : public QObject {
    Q_OBJECT
private slots:
    void avvolgi_data();
    void avvolgi();
    void larghezzaRiga();
    void testiDeiTrucchi_data();
    void testiDeiTrucchi();
    void ogniTruccoStaNelPannello();
    void pittura();
    void cicloTraGliAvvii();
    void prossimo();
    void nonMostrare();
    void quindiciTrucchi();
    void comandiEAvvio();
    void centratoSullaFinestraMostrata();
    void domandeDiDimensioneFissa();
};

void TestTrucchi::avvolgi_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("larghezza");
    QTest::addColumn<QStringList>("righe");

    // Empty text gives no lines at all, not one empty line.
    QTest::newRow("vuoto") << "" << 50 << QStringList{};
    QTest::newRow("spazi iniziali e doppi") << "   due  parole" << 50 << QStringList{"due parole "};
    // The running length must stay below the width: 4 + 5 = 9 is not below 9.
    QTest::newRow("al limite") << "abc defg hi" << 9 << QStringList{"abc ", "defg hi "};
    // One more column lets the second word in, as 9 is below 10; "hi " would make 12 and goes to
    // the next line.
    QTest::newRow("sotto il limite") << "abc defg hi" << 10 << QStringList{"abc defg ", "hi "};
    // A word too long for the width is neither split nor dropped: it takes a line of its own, and
    // no blank line comes before it.
    QTest::newRow("parola piu lunga della riga") << "a lunghissima b" << 5 << QStringList{"a ", "lunghissima ", "b "};
    QTest::newRow("larghezza 1") << "x y" << 1 << QStringList{"x ", "y "};
    // Each word with its space is 49 characters, below 50, so a line holds exactly one. Twelve
    // words would need twelve lines; only the first ten, a to j, are kept.
    QStringList aDieci;
    for (int i = 0; i < 10; ++i)
        aDieci << QString(48, QChar('a' + i)) + ' ';
    QTest::newRow("oltre dieci righe") << Parole(12, 48) << 50 << aDieci;
    // A line holds 100 characters at most. The other 30 letters are dropped, not carried over, and
    // the trailing space goes with them.
    QTest::newRow("parola oltre cento caratteri") << QString(130, 'z') << 50 << QStringList{QString(100, 'z')};
}

void TestTrucchi::avvolgi()
{
    QFETCH(QString, testo);
    QFETCH(int, larghezza);
    QFETCH(QStringList, righe);
    QCOMPARE(CStartupTip::Avvolgi(testo, larghezza), righe);
}

void TestTrucchi::larghezzaRiga()
{
    CStartupTip pannello;
    // Zero falls back to 50, and anything above 100 is brought down to 100, the longest line
    // Avvolgi returns.
    pannello.ImpostaLarghezzaRiga(0);
    QCOMPARE(pannello.LarghezzaRiga(), 50);
    pannello.ImpostaLarghezzaRiga(150);
    QCOMPARE(pannello.LarghezzaRiga(), 100);
    // The width is set before the text. "uno due tre " is 12 characters, below 13, and "quattro "
    // would bring it to 20.
    pannello.ImpostaLarghezzaRiga(13);
    pannello.ImpostaTesto(QStringLiteral("uno due tre quattro"));
    QCOMPARE(pannello.Righe(), (QStringList{"uno due tre ", "quattro "}));
}

// The strings lie in two separate runs: tips 1 to 4 are 61252 plus the number, tips 5 to 15 are
// 61324 plus the number. The rows check both sides of the gap. Any number outside 1 to 15 gets the
// string of tip 8.
void TestTrucchi::testiDeiTrucchi_data()
{
    QTest::addColumn<int>("trucco");
    QTest::addColumn<int>("stringa");
    QTest::newRow("primo") << 1 << 61253;
    QTest::newRow("quarto") << 4 << 61256;
    QTest::newRow("quinto") << 5 << 61329;
    QTest::newRow("ottavo") << 8 << 61332;
    QTest::newRow("ultimo") << 15 << 61339;
    QTest::newRow("zero") << 0 << 61332;
    QTest::newRow("oltre") << 16 << 61332;
    QTest::newRow("negativo") << -3 << 61332;
}

void TestTrucchi::testiDeiTrucchi()
{
    QFETCH(int, trucco);
    QFETCH(int, stringa);
    QCOMPARE(CTrucchi::StringaTrucco(trucco), stringa);
    QVERIFY(!CTrucchi::TestoTrucco(trucco).isEmpty());
}

void TestTrucchi::ogniTruccoStaNelPannello()
{
    // No word dropped past the tenth line, and no line cut by the right margin.
    CStartupTip pannello;
    pannello.resize(pannello.sizeHint());
    const QFontMetrics metriche(CStartupTip::FontTesto());
    for (int n = 1; n <= 15; ++n) {
        const QString strTesto = CTrucchi::TestoTrucco(n);
        pannello.ImpostaTesto(strTesto);
        // Joining the lines must give back the whole tip, so a word lost to the ten-line or
        // 100-character limit makes the two differ.
        QCOMPARE(pannello.Righe().join(QString()).simplified(), strTesto.simplified());
        // Wrapping counts characters but the panel has a width in pixels, so each line is measured
        // in the panel's own font, without its trailing space.
        for (const QString& strRiga : pannello.Righe())
            QVERIFY2(metriche.horizontalAdvance(strRiga.trimmed()) <= pannello.LarghezzaTesto(),
                     qPrintable(QString("tip %1: %2").arg(n).arg(strRiga)));
    }
}

void TestTrucchi::pittura()
{
    CStartupTip pannello;
    // The sample points below are fixed pixels and hold for this size only.
    pannello.resize(400, 210);
    pannello.ImpostaTesto(QStringLiteral("Un trucco."));
    const QImage immagine = pannello.grab().toImage();
    const QColor grigio(132, 130, 132);
    QCOMPARE(immagine.pixelColor(25, 200), grigio);  // the band, below the icon
    QCOMPARE(immagine.pixelColor(200, 31), grigio);  // the rule under the heading
    QCOMPARE(immagine.pixelColor(395, 205), QColor(Qt::white));
    QCOMPARE(immagine.pixelColor(200, 26), QColor(Qt::white));
    // Something drawn in the heading and in the first line of text.
    bool bIntestazione = false;
    bool bTesto = false;
    // Glyph shapes depend on the installed fonts, so one dark pixel is enough. The grey of the
    // band and the rule has a lightness of 131, above the limit of 100, and cannot be taken for
    // text; the rows scanned also leave out the rule at 31.
    for (int x = 55; x < 200; ++x) {
        for (int y = 5; y < 28; ++y)
            bIntestazione |= immagine.pixelColor(x, y).lightness() < 100;
        for (int y = 38; y < 54; ++y)
            bTesto |= immagine.pixelColor(x, y).lightness() < 100;
    }
    QVERIFY(bIntestazione);
    QVERIFY(bTesto);
}

void TestTrucchi::cicloTraGliAvvii()
{
    AmbienteProva ambiente;
    for (int i = 0; i < 5; ++i)
        CTrucchi::Mostra(false, nullptr);
    // The fifth start wraps from 4 back to 1 and leaves 2 stored for the next. The maximum of 4
    // and the choice to show tips are stored without the test having written them.
    QCOMPARE(TrucchiMostrati(ambiente), (QList<int>{1, 2, 3, 4, 1}));
    QCOMPARE(Leggi("NTrucco"), 2);
    QCOMPARE(Leggi("MaxTrucchi"), 4);
    QCOMPARE(Leggi("MostraTrucchi"), 1);
}

void TestTrucchi::prossimo()
{
    AmbienteProva ambiente;
    std::int32_t nProssimo = 1;
    std::int32_t nMostra = 1;
    CTruccoDialog dialogo(&nProssimo, 4, &nMostra);
    dialogo.show();
    QList<int> aMostrati{dialogo.TruccoMostrato()};
    const QString strPrimo = dialogo.Pannello()->Righe().join(QString());
    for (int i = 0; i < 3; ++i) {
        // The button is found by its object name, so renaming it in the dialog breaks this test.
        QTest::mouseClick(dialogo.findChild<QWidget*>(QStringLiteral("1")), Qt::LeftButton);
        aMostrati << dialogo.TruccoMostrato();
    }
    QCOMPARE(aMostrati, (QList<int>{1, 2, 3, 4}));
    QCOMPARE(dialogo.Pannello()->Righe().join(QString()).simplified(), CTrucchi::TestoTrucco(4).simplified());
    QVERIFY(strPrimo.simplified() != CTrucchi::TestoTrucco(4).simplified());
    QVERIFY(dialogo.isVisible());  // "Prossimo" never closes it
    // Stepping through the tips moves only the dialog's own position; the caller's number is still
    // the one it passed in.
    QCOMPARE(nProssimo, 1);

    // Stored when the dialog closes.
    Scrivi("NTrucco", 1);
    ambiente.ui.addAnswer("ok");
    CTrucchi::Mostra(true, nullptr);
    QCOMPARE(Leggi("NTrucco"), 2);
}

void TestTrucchi::nonMostrare()
{
    AmbienteProva ambiente;
    // Cancelling does not discard anything: the choice of the second entry is stored and the
    // number still moves on to 2.
    ambiente.ui.addAnswer("annulla casella:1");  // closed with Escape after the choice
    CTrucchi::Mostra(false, nullptr);
    QCOMPARE(Leggi("MostraTrucchi"), 0);
    QCOMPARE(Leggi("NTrucco"), 2);

    CTrucchi::Mostra(false, nullptr);
    // With the choice at 0, a start adds no dialog to the one already recorded.
    QCOMPARE(TrucchiMostrati(ambiente).size(), 1);

    // Asked for, it shows, with the choice as the user left it: OK keeps tips off at start.
    std::int32_t nProssimo = 2;
    std::int32_t nMostra = 0;
    CTruccoDialog dialogo(&nProssimo, 4, &nMostra);
    QCOMPARE(dialogo.Scelta()->currentText(), QString("Non Mostrare i trucchi all'avvio"));
    ambiente.ui.addAnswer("ok");
    CTrucchi::Mostra(true, nullptr);
    // Tip 2 follows tip 1, so the start that showed nothing did not use up a number.
    QCOMPARE(TrucchiMostrati(ambiente), (QList<int>{1, 2}));
    QCOMPARE(Leggi("MostraTrucchi"), 0);

    // Back on with the first entry.
    ambiente.ui.addAnswer("ok casella:0");
    CTrucchi::Mostra(true, nullptr);
    QCOMPARE(Leggi("MostraTrucchi"), 1);
}

void TestTrucchi::quindiciTrucchi()
{
    AmbienteProva ambiente;
    // The stored maximum steers the cycle: after 14 and 15 comes 1, where the default of 4 would
    // have wrapped earlier.
    Scrivi("MaxTrucchi", 15);
    Scrivi("NTrucco", 14);
    for (int i = 0; i < 3; ++i)
        CTrucchi::Mostra(false, nullptr);
    QCOMPARE(TrucchiMostrati(ambiente), (QList<int>{14, 15, 1}));

    // Every text of the cycle is a different one.
    std::int32_t nProssimo = 1;
    std::int32_t nMostra = 1;
    CTruccoDialog dialogo(&nProssimo, 15, &nMostra);
    // The set starts with tip 1 and gets 14 more; two equal texts would leave it smaller than 15.
    // TrucchiMostrati relies on this too, as it takes the first tip whose text matches.
    QSet<QString> testi{dialogo.transcriptText()};
    for (int i = 1; i < 15; ++i) {
        dialogo.ProssimoTrucco();
        testi << dialogo.transcriptText();
    }
    QCOMPARE(testi.size(), 15);
    QCOMPARE(nProssimo, 1);
}

void TestTrucchi::comandiEAvvio()
{
    AmbienteProva ambiente;
    Scrivi("KerboClassico", 1);
    Scrivi("StartPage", 0);
    Scrivi("NonMostrareAssociazioni", 1);
    {
        CKerboApp app;
        QVERIFY(app.InitInstance());
        // InitInstance itself shows tip 1; the two commands below then show 2 and 3, carrying on
        // the same stored cycle.
        QCOMPARE(TrucchiMostrati(ambiente), QList<int>{1});
        CTabellaComandi& tabella = *app.MainFrame()->Tabella();
        for (int nComando : {IdComandi::Trucchi, IdComandi::TrucchiIniziale}) {
            QVERIFY(tabella.Stato(nComando).bAbilitato);
            QVERIFY(tabella.Esegui(nComando));
        }
        QCOMPARE(TrucchiMostrati(ambiente), (QList<int>{1, 2, 3}));
        app.ExitInstance();
    }
    // Each application lives in its own block, so the one before is destroyed before the next is
    // built, while the settings carry over.
    Scrivi("MostraTrucchi", 0);
    {
        CKerboApp app;
        QVERIFY(app.InitInstance());
        app.ExitInstance();
    }
    // A verb line shows no window and no tip.
    Scrivi("MostraTrucchi", 1);
    {
        CKerboApp app({QStringLiteral("?Estrai?/x?")});
        QVERIFY(!app.InitInstance());
        app.ExitInstance();
    }
    // Neither of the last two starts showed a tip, and the stored number is still the 4 left by
    // the second command.
    QCOMPARE(TrucchiMostrati(ambiente).size(), 3);
    QCOMPARE(Leggi("NTrucco"), 4);
}

// At start-up the tip waits for the main window to be on the screen, then shows over its middle.
void TestTrucchi::centratoSullaFinestraMostrata()
{
    AmbienteProva ambiente;
    QWidget finestra;
    finestra.setGeometry(40, 30, 700, 520);  // inside the offscreen screen of 800 × 600
    finestra.show();
    CTruccoDialog::AspettaFinestra(&finestra);
    QVERIFY(finestra.windowHandle()->isExposed());
    std::int32_t nProssimo = 1;
    std::int32_t nMostra = 1;
    CTruccoDialog dialogo(&nProssimo, 4, &nMostra, &finestra);
    QPoint ptCentro;
    // The timer fires only once execInteractive runs its event loop, when the dialog has its place
    // on the screen. Without the reject the call would not return.
    QTimer::singleShot(0, &dialogo, [&] {
        ptCentro = dialogo.frameGeometry().center();
        dialogo.reject();
    });
    dialogo.execInteractive();
    // A few pixels are allowed, horizontal and vertical offsets added together, as halving sizes
    // rounds.
    QVERIFY2((ptCentro - finestra.frameGeometry().center()).manhattanLength() <= 4,
             qPrintable(QStringLiteral("%1,%2").arg(ptCentro.x()).arg(ptCentro.y())));
}

// Questions are not windows to resize: a window manager draws no resize handle under them.
void TestTrucchi::domandeDiDimensioneFissa()
{
    platform::Answer risposta = platform::Answer::No;
    bool bNonMostrare = false;
    CConfermaAssociazione associazione(&risposta, &bNonMostrare);
    std::int32_t nProssimo = 1;
    std::int32_t nMostra = 1;
    CTruccoDialog trucco(&nProssimo, 4, &nMostra);
    for (QDialog* pDialogo : {static_cast<QDialog*>(&associazione), static_cast<QDialog*>(&trucco)}) {
        pDialogo->show();
        // Pending events are handled first, so that the size limits are read after the dialog has
        // been laid out.
        QCoreApplication::processEvents();
        QCOMPARE(pDialogo->minimumSize(), pDialogo->maximumSize());
        pDialogo->hide();
    }
}

// The class with Q_OBJECT is declared in this source file, so the generated moc code has to be
// included here, after it.
QTEST_MAIN(TestTrucchi)
#include "tst_trucchi.moc"
