// The balloon messages of the wizard: their look, where they stand, one at a time, and how long.

#include "BancoWizard.h"

#include "CBalloonTip.h"
#include "CWizardClass.h"

#include <QtTest>

namespace {

// Every balloon here has width 250 and no parent. The result of ShowBalloon is passed on because
// false is how a refused second balloon shows itself.
bool Mostra(const QPoint& punto, int nAltezza, const QString& strTesto = QStringLiteral("Seleziona prima il File."))
{
    QFont font(QStringLiteral("Verdana"));
    // Pixels, not points, keep the text height, and with it the body height, independent of the
    // screen's DPI.
    font.setPixelSize(16);
    font.setBold(true);
    return CBalloonTip::ShowBalloon(nullptr, punto, 250, nAltezza, strTesto, font, CWizardClass::ColoreFumetto());
}

}  // namespace

class TestFumetto : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after every test and data row, failed ones too. A balloon left up would
    // make the next Mostra return false.
    void cleanup() { BancoWizard::ChiudiFumetto(); }

    void aspettoEPosizione()
    {
        QVERIFY(Mostra(QPoint(400, 300), 130));
        CBalloonTip* pFumetto = CBalloonTip::Corrente();
        QVERIFY(pFumetto);
        // Above its point, the tail's tip on it.
        QCOMPARE(pFumetto->pos() + pFumetto->Punta(), QPoint(400, 300));
        QCOMPARE(pFumetto->width(), 250);
        QCOMPARE(pFumetto->AltezzaCorpo(), 130);
        QVERIFY(pFumetto->geometry().bottom() <= 300);

        const QImage immagine = pFumetto->grab().toImage();
        const QColor fondo(255, 255, 219);
        QCOMPARE(immagine.pixelColor(8, 20), fondo);
        QCOMPARE(immagine.pixelColor(125, 0), QColor(Qt::black));  // the frame
        QCOMPARE(immagine.pixelColor(0, 65), QColor(Qt::black));
        // The body fills rows 0 to 129, so row 134 at the tip's x can only be tail.
        QCOMPARE(immagine.pixelColor(pFumetto->Punta().x(), 134), fondo);  // inside the tail
        QVERIFY(pFumetto->Sagoma().contains(pFumetto->Punta() - QPoint(0, 2)));
        QVERIFY(!pFumetto->Sagoma().contains(QPoint(5, pFumetto->height() - 2)));  // beside the tail
        // Smoothed glyph edges blend with the background, so one pixel of the exact colour is
        // enough, and both loops stop there.
        bool bTesto = false;
        for (int y = 0; y < 130 && !bTesto; ++y)
            for (int x = 0; x < 250 && !bTesto; ++x)
                bTesto = immagine.pixelColor(x, y) == QColor(0, 102, 153);
        QVERIFY2(bTesto, "no pixel in the text colour");
    }

    // The height asked for, unless the text needs more: nothing of it is cut off.
    void testoLungoAllungaIlFumetto_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::newRow("più righe") << BancoWizard::Testo(61278);
        // With no space to break at, the path has to be split inside a word, since the width must
        // stay 250.
        QTest::newRow("percorso senza spazi")
            << QStringLiteral("Lo zip /home/utente/una/cartella/molto/profonda/con/un/nome/lunghissimo/"
                              "archivio-di-prova-numero-uno.zip\nè stato correttamente estratto");
    }
    void testoLungoAllungaIlFumetto()
    {
        QFETCH(QString, testo);
        QVERIFY(Mostra(QPoint(400, 400), 100, testo));
        CBalloonTip* pFumetto = CBalloonTip::Corrente();
        QCOMPARE(pFumetto->AltezzaRichiesta(), 100);
        QVERIFY(pFumetto->AltezzaCorpo() > 100);
        QCOMPARE(pFumetto->width(), 250);
        QCOMPARE(pFumetto->pos() + pFumetto->Punta(), QPoint(400, 400));
        // The last line's ink ends above the frame's bottom edge.
        const QImage immagine = pFumetto->grab().toImage();
        // Columns 10 to 239 leave out the side frames; any ink on this row would differ from the
        // fill.
        for (int x = 10; x < 240; ++x)
            QCOMPARE(immagine.pixelColor(x, pFumetto->AltezzaCorpo() - 3), QColor(255, 255, 219));
    }

    void unoAllaVoltaFinoAlClic()
    {
        QVERIFY(Mostra(QPoint(300, 300), 100, QStringLiteral("primo")));
        CBalloonTip* pPrimo = CBalloonTip::Corrente();
        // The second balloon is dropped, not queued: after the click closes the first, it has to
        // be asked for again.
        QVERIFY(!Mostra(QPoint(200, 200), 100, QStringLiteral("secondo")));
        QCOMPARE(CBalloonTip::Corrente(), pPrimo);
        QCOMPARE(pPrimo->Testo(), QStringLiteral("primo"));

        QTest::mouseClick(pPrimo, Qt::LeftButton, {}, QPoint(125, 50));
        QVERIFY(!CBalloonTip::Corrente());
        QVERIFY(Mostra(QPoint(200, 200), 100, QStringLiteral("secondo")));
        QCOMPARE(CBalloonTip::Corrente()->Testo(), QStringLiteral("secondo"));
    }

    void siChiudeDopoTreSecondi()
    {
        QVERIFY(Mostra(QPoint(300, 300), 100));
        // qWait keeps the event loop running, so a timer can fire. The closing must fall between
        // 2.5 and about 4 seconds.
        QTest::qWait(2500);
        QVERIFY(CBalloonTip::Corrente());
        QTRY_VERIFY_WITH_TIMEOUT(!CBalloonTip::Corrente(), 1500);
        QVERIFY(Mostra(QPoint(300, 300), 100));
    }
};

QTEST_MAIN(TestFumetto)
#include "tst_fumetto.moc"
