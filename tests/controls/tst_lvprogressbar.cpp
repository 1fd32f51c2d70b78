/*
 * Checks how a progress bar turns range, position, colours and width into coloured bands, a
 * background start and a text, and then what it really paints. The drawing is checked as plain
 * data through Calcola, and only disegnoReale reads pixels. calcolo runs once for each row of
 * calcolo_data; the other tests fix colour rounding, text and stepping. Each test builds its own
 * bar, so no state passes between them. The range is set before the position, because a new range
 * moves the position to its lower bound.
 */
#include "LVProgressBar.h"

#include <QImage>
#include <QTest>

class TestLVProgressBar : public QObject {
    Q_OBJECT
private slots:
    void calcolo_data()
    {
        QTest::addColumn<int>("minimo");
        QTest::addColumn<int>("massimo");
        QTest::addColumn<int>("posizione");
        QTest::addColumn<QColor>("inizio");
        QTest::addColumn<QColor>("fine");
        QTest::addColumn<int>("larghezza");
        QTest::addColumn<bool>("vuota");
        QTest::addColumn<int>("bande");     // bands painted
        QTest::addColumn<int>("sfondoDa");  // -1: no background
        QTest::addColumn<QString>("testo");

        const QColor rosso(255, 0, 0), verde(0, 255, 0), bianco(255, 255, 255), lilla(159, 173, 242);
        // Red and green differ by 255, which gives 255 bands; position 1 of 4 is pixel 25 of 100.
        // The 66th band ends at 66 * 100 / 255 = 25, the 67th at 26, the first end past 25: 67
        // bands, background from 26.
        QTest::newRow("un quarto") << 0 << 4 << 1 << rosso << verde << 100 << false << 67 << 26 << "25%";
        // At either bound of the range the drawing is empty: no bands, no background and no text.
        QTest::newRow("al massimo") << 0 << 4 << 4 << rosso << verde << 100 << true << 0 << -1 << "";
        QTest::newRow("al minimo") << 0 << 4 << 0 << rosso << verde << 100 << true << 0 << -1 << "";
        QTest::newRow("metà, 96 bande") << 0 << 100 << 50 << bianco << lilla << 200 << false << 49 << 102 << "50%";
        // The largest colour difference sets the number of bands; here it is 0, so nothing is
        // painted, but the text stays.
        QTest::newRow("colori uguali") << 0 << 100 << 50 << verde << verde << 200 << false << 0 << -1 << "50%";
        // Fill and text follow position over maximum, -5 / 10, not the distance from the minimum.
        // The first band ends at 100 / 255 = 0, already past -50, so it is the only one.
        QTest::newRow("minimo negativo") << -10 << 10 << -5 << rosso << verde << 100 << false << 1 << 0 << "-50%";
        QTest::newRow("arrotondato") << 0 << 3 << 2 << rosso << verde << 90 << false << 173 << 61 << "67%";
    }
    void calcolo()
    {
        QFETCH(int, minimo);
        QFETCH(int, massimo);
        QFETCH(int, posizione);
        QFETCH(QColor, inizio);
        QFETCH(QColor, fine);
        QFETCH(int, larghezza);
        QFETCH(bool, vuota);
        QFETCH(int, bande);
        QFETCH(int, sfondoDa);
        QFETCH(QString, testo);

        LVProgressBar barra;
        barra.SetRange32(minimo, massimo);
        barra.SetPos(posizione);
        barra.m_crInizio = inizio;
        barra.m_crFine = fine;
        const LVProgressBar::Disegno disegno = barra.Calcola(larghezza);
        QCOMPARE(disegno.bVuota, vuota);
        QCOMPARE(disegno.aBande.size(), bande);
        QCOMPARE(disegno.nSfondoDa, sfondoDa);
        QCOMPARE(disegno.strTesto, testo);
        if (!disegno.aBande.isEmpty()) {
            QCOMPARE(disegno.aBande.first().nDa, 0);
            QCOMPARE(disegno.aBande.first().colore, inizio);
            // Bands touch: each starts where the last one ended.
            for (qsizetype i = 1; i < disegno.aBande.size(); ++i)
                QCOMPARE(disegno.aBande[i].nDa, disegno.aBande[i - 1].nA);
        }
    }

    void coloreDelleBande()
    {
        LVProgressBar barra;
        // Position 99 of 100 falls on pixel 950 of 960, with bands of 10 pixels: the 95th ends at
        // 950, not past it, so the 96th is painted too.
        barra.SetValori(0, 100, 10, 99);
        barra.m_crInizio = QColor(255, 255, 255);
        barra.m_crFine = QColor(159, 173, 242);
        const auto disegno = barra.Calcola(960);
        QCOMPARE(disegno.aBande.size(), 96);
        // start + trunc(t * d / N): t = 95 gives 255 - 95, 255 - 81 (95 * 82 / 96 = 81.1), 255 - 12.
        QCOMPARE(disegno.aBande.last().colore, QColor(160, 174, 243));
        // The last band ends at the right border: the background has no room left.
        QCOMPARE(disegno.nSfondoDa, 960);
    }

    void testo()
    {
        LVProgressBar barra;
        // 3 / 8 is 37.5%, which rounds up to 38.
        barra.SetValori(0, 8, 1, 3);
        barra.SetText("Estrazione: ", true);
        QCOMPARE(barra.Calcola(100).strTesto, QString("Estrazione: 38%"));
        barra.SetText(QString(), false);
        QVERIFY(barra.Calcola(100).strTesto.isEmpty());
    }

    void valoriEPassi()
    {
        LVProgressBar barra;
        QCOMPARE(barra.Minimo(), 0);
        QCOMPARE(barra.Massimo(), 100);
        QCOMPARE(barra.Passo(), 10);
        barra.SetPos(40);
        barra.SetRange(5, 20);
        QCOMPARE(barra.Posizione(), 5);  // a new range starts at its lower bound
        barra.SetStep(3);
        barra.StepIt();
        barra.StepIt();
        QCOMPARE(barra.Posizione(), 11);
    }

    void disegnoReale()
    {
        LVProgressBar barra;
        barra.resize(200, 20);
        barra.SetRange32(0, 100);
        barra.SetPos(50);
        barra.m_crSfondo = QColor(10, 20, 30);
        // Without text no letters can cover the sampled pixels. The band colours stay at the bar's
        // defaults, on which the 254, 1, 0 below depends.
        barra.SetText(QString(), false);
        const QImage immagine = barra.grab().toImage();
        // 255 bands over 200 pixels: the first band has no width, so column 0 shows the second.
        QCOMPARE(QColor(immagine.pixel(0, 10)), QColor(254, 1, 0));
        QCOMPARE(QColor(immagine.pixel(199, 10)), QColor(10, 20, 30));
        // The band holding the middle is painted whole; just past it lies the background.
        QVERIFY(QColor(immagine.pixel(100, 10)) != QColor(10, 20, 30));
    }
};

QTEST_MAIN(TestLVProgressBar)
#include "tst_lvprogressbar.moc"
