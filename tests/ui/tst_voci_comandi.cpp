#include "CVociComandi.h"

#include <QtTest>

namespace {

// A handler with one command always there, one that follows a switch, a pair of twins and one
// taken only in some states.
struct Gestore {
    bool bAcceso = false;
    bool bPreso = true;
    QList<int> aEseguiti;

    static const CVociComandi<Gestore>& Voci()
    {
        static const CVociComandi<Gestore> voci({
            {{1}, nullptr, [](Gestore& g, int n) { g.aEseguiti << n; }},
            {{2},
             [](Gestore& g, int, CStatoComando& stato) {
                 stato.bAbilitato = g.bAcceso;
                 stato.bSpuntato = g.bAcceso;
                 return true;
             },
             [](Gestore& g, int n) { g.aEseguiti << n; }},
            {{3, 4}, nullptr, [](Gestore& g, int n) { g.aEseguiti << n; }},
            {{5},
             [](Gestore& g, int, CStatoComando&) { return g.bPreso; },
             [](Gestore& g, int n) { g.aEseguiti << n; }},
        });
        return voci;
    }
};

}  // namespace

class TestVociComandi : public QObject {
    Q_OBJECT

private slots:
    void statoERiga_data();
    void statoERiga();
};

void TestVociComandi::statoERiga_data()
{
    QTest::addColumn<int>("nComando");
    QTest::addColumn<bool>("bAcceso");
    QTest::addColumn<bool>("bPreso");
    QTest::addColumn<bool>("bGestito");
    QTest::addColumn<bool>("bAbilitato");
    QTest::addColumn<bool>("bEseguito");

    QTest::newRow("sempre abilitato") << 1 << false << true << true << true << true;
    // A grayed command does not run, whatever path asks for it (a key, the context menu).
    QTest::newRow("spento: grigio e non eseguito") << 2 << false << true << true << false << false;
    QTest::newRow("acceso") << 2 << true << true << true << true << true;
    QTest::newRow("il gemello della barra") << 4 << false << true << true << true << true;
    // Not taken now: the command goes on along the route to the next handler.
    QTest::newRow("non preso ora") << 5 << false << false << false << true << false;
    QTest::newRow("sconosciuto") << 99 << true << true << false << true << false;
}

void TestVociComandi::statoERiga()
{
    QFETCH(int, nComando);
    QFETCH(bool, bAcceso);
    QFETCH(bool, bPreso);
    QFETCH(bool, bGestito);
    QFETCH(bool, bAbilitato);
    QFETCH(bool, bEseguito);

    Gestore gestore;
    gestore.bAcceso = bAcceso;
    gestore.bPreso = bPreso;
    CStatoComando stato;
    QCOMPARE(Gestore::Voci().Aggiorna(gestore, nComando, stato), bGestito);
    QCOMPARE(stato.bAbilitato, bAbilitato);
    QCOMPARE(Gestore::Voci().Esegui(gestore, nComando), bEseguito);
    // The action learns which of the twins ran.
    QCOMPARE(gestore.aEseguiti, bEseguito ? QList<int>{nComando} : QList<int>{});
}

QTEST_APPLESS_MAIN(TestVociComandi)
#include "tst_voci_comandi.moc"
