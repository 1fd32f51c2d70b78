// The options tree over Kerbo's option table: how it nests and dims its items, what a click on a
// picture does, and that only the picture (or Space) changes anything.

#include "COptions.h"
#include "COptionsTreeCtrl.h"

#include <QTest>

namespace {

// The table as Kerbo builds it, values set as the dialog would load them, and its tree.
struct AlberoProva {
    // The tree is built from the table, so the table must be declared before it; members are
    // initialised in declaration order and destroyed in reverse.
    COptions opzioni = COptions::Kerbo();
    COptionsTreeCtrl albero{opzioni};

    // Takes pairs of key and value. An empty list leaves the table as COptions::Kerbo() builds it.
    explicit AlberoProva(const QList<QPair<QString, int>>& aValori = {})
    {
        for (const auto& valore : aValori)
            opzioni.ImpostaValore(valore.first, valore.second);
        // The values are set before the tree is filled, so the items start from them. The window
        // must be exposed because the mouse tests use item rectangles and windowHandle().
        albero.resize(420, 600);
        albero.Riempi();
        albero.show();
        QVERIFY(QTest::qWaitForWindowExposed(&albero));
    }

    // Gives null for an unknown text. Callers use the result at once, so the warning names the
    // misspelt or renamed item before the test breaks.
    QTreeWidgetItem* Voce(const QString& strTesto) const
    {
        QTreeWidgetItem* pVoce = albero.Elemento(strTesto);
        if (!pVoce)
            qWarning("no item %s", qPrintable(strTesto));
        return pVoce;
    }
    bool Abilitato(const QString& strTesto) const { return albero.Abilitato(Voce(strTesto)); }
    // In tree order: gruppiEVociAnnidati compares child i with entry i.
    QStringList Stili() const { return {"Lista", "Dettagli", "Icone Grandi", "Icone Piccole"}; }
};

}  // namespace

// Each test function builds its own AlberoProva, so no clicks carry over from one test to another.
class TestAlberoOpzioni : public QObject {
    Q_OBJECT
private slots:
    void gruppiEVociAnnidati();
    void stiliSeguonoLaVisualizzazione();
    void clic_data();
    void clic();
    void soloLImmagineConta();
    void spazioComeUnClic();
};

void TestAlberoOpzioni::gruppiEVociAnnidati()
{
    AlberoProva prova;
    QStringList aGruppi;
    for (int i = 0; i < prova.albero.topLevelItemCount(); ++i)
        aGruppi << prova.albero.topLevelItem(i)->text(0);
    // Compares names and order together, so a group added, renamed or moved in the table must be
    // changed here too.
    QCOMPARE(aGruppi,
             (QStringList{"Trucchi", "Tipo di Visualizzazione", "Associazione dei Files",
                          "Estensioni di Esplora Risorse", "Configurazione di Lumvane Kerbo", "Grado di Compressione",
                          "Aspetto di Lumvane Kerbo", "Cifratura dei File con Password"}));

    // Two tabs nest under the one-tab item before them; one tab fewer goes back up a level.
    QTreeWidgetItem* pEsplora = prova.Voce("Come Esplora Risorse con Stile :");
    QCOMPARE(pEsplora->childCount(), 4);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(pEsplora->child(i)->text(0), prova.Stili().at(i));
    QCOMPARE(prova.Voce("Solo Lista di File")->parent(), pEsplora->parent());
    QCOMPARE(prova.Voce("Grado di Compressione")->childCount(), 4);

    // Walks the items at all depths: parents must be open, and the tabs that give the nesting in
    // the table must be gone from the shown text.
    for (QTreeWidgetItemIterator it(&prova.albero); *it; ++it) {
        QVERIFY((*it)->childCount() == 0 || (*it)->isExpanded());
        QVERIFY(!(*it)->text(0).startsWith('\t'));
    }
    QVERIFY(prova.albero.selectedItems().isEmpty());
}

// Follows Visualizzazione through 1, 0 and 1 again, checking after each change that the four
// styles are enabled at 0 and dimmed at 1.
void TestAlberoOpzioni::stiliSeguonoLaVisualizzazione()
{
    // Loaded with the flat layout: the styles start dimmed.
    AlberoProva prova({{"Visualizzazione", 1}});
    for (const QString& strStile : prova.Stili())
        QVERIFY2(!prova.Abilitato(strStile), qPrintable(strStile));
    // A dimmed item takes no click.
    prova.albero.ClicImmagine(prova.Voce("Lista"));
    // Stile stays at its starting 0; a click that got through would have stored the value of
    // "Lista".
    QCOMPARE(prova.opzioni.Valore("Stile"), 0);

    prova.albero.ClicImmagine(prova.Voce("Come Esplora Risorse con Stile :"));
    QCOMPARE(prova.opzioni.Valore("Visualizzazione"), 0);
    for (const QString& strStile : prova.Stili())
        QVERIFY2(prova.Abilitato(strStile), qPrintable(strStile));

    // "Solo Lista di File" stands for the value 1, as a check box does; its sibling's styles
    // must still follow.
    prova.albero.ClicImmagine(prova.Voce("Solo Lista di File"));
    QCOMPARE(prova.opzioni.Valore("Visualizzazione"), 1);
    for (const QString& strStile : prova.Stili())
        QVERIFY2(!prova.Abilitato(strStile), qPrintable(strStile));
    // The value that dims the neighbour's styles must leave the item that set it enabled.
    QVERIFY(prova.Abilitato("Solo Lista di File"));

    // Dimmed items look dimmed.
    QCOMPARE(prova.Voce("Lista")->foreground(0).color(),
             prova.albero.palette().color(QPalette::Disabled, QPalette::Text));
}

// Each row gives the item clicked, its key, and that key's value before and after the click.
void TestAlberoOpzioni::clic_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<int>("prima");
    QTest::addColumn<int>("dopo");

    QTest::newRow("casella accesa") << "Mostra i trucchi all'avvio"
                                    << "MostraTrucchi" << 1 << 0;
    QTest::newRow("casella spenta") << "Seleziona i file della lista cliccando solo sul nome"
                                    << "SelezioneSoloNome" << 0 << 1;
    // 7 does not count as ticked: the click stores 1, where flipping any non-zero value would
    // store 0.
    QTest::newRow("casella con un valore strano") << "Attiva le estensioni di Lumvane Kerbo"
                                                  << "UsaShellExt" << 7 << 1;
    QTest::newRow("pallino") << "Compressione Massima"
                             << "Compressione" << -1 << 9;
    // This item stands for 0, so a click while it is chosen has nothing to change.
    QTest::newRow("pallino gia scelto") << "Compressione Minima"
                                        << "Compressione" << 0 << 0;
    // An item standing for 1 toggles like a check box: clicked at 1 it goes to 0, while in the
    // next row, clicked at 9, it goes to 1.
    QTest::newRow("pallino di valore 1 scelto") << "Compressione Veloce"
                                                << "Compressione" << 1 << 0;
    QTest::newRow("pallino di valore 1") << "Compressione Veloce"
                                         << "Compressione" << 9 << 1;
    QTest::newRow("wizard") << "Utilizza al prossimo riavvio Lumvane Kerbo Wizard"
                            << "KerboClassico" << 1 << 0;
    // Standing for 1 and already chosen, this item is cleared to 0, which is the value the wizard
    // item stores.
    QTest::newRow("classico gia scelto") << "Utilizza al prossimo riavvio Lumvane Kerbo Classico"
                                         << "KerboClassico" << 1 << 0;
    QTest::newRow("stile") << "Icone Piccole"
                           << "Stile" << 0 << 2;
    // A group heading has no value of its own, so clicking it leaves the key of its items alone.
    QTest::newRow("gruppo") << "Grado di Compressione"
                            << "Compressione" << -1 << -1;
}

void TestAlberoOpzioni::clic()
{
    QFETCH(QString, voce);
    QFETCH(QString, chiave);
    QFETCH(int, prima);
    QFETCH(int, dopo);

    AlberoProva prova({{chiave, prima}});
    // Copied after the starting value is set, so a difference found in the loop below comes from
    // the click.
    const COptions intatte = prova.opzioni;
    prova.albero.ClicImmagine(prova.Voce(voce));
    QCOMPARE(prova.opzioni.Valore(chiave), dopo);
    for (const QString& strAltra : prova.opzioni.Chiavi()) {
        if (strAltra != chiave)
            QCOMPARE(prova.opzioni.Valore(strAltra), intatte.Valore(strAltra));
    }
}

// Clicks beside the picture, then on it, then twice quickly, reading the option after each step.
void TestAlberoOpzioni::soloLImmagineConta()
{
    AlberoProva prova;
    QTreeWidgetItem* pVoce = prova.Voce("Compressione Massima");
    const QRect immagine = prova.albero.RettangoloImmagine(pVoce);
    const QRect riga = prova.albero.visualItemRect(pVoce);
    QVERIFY(!immagine.isEmpty());
    QVERIFY(riga.contains(immagine));

    // 40 pixels right of the picture but on the same row: the click makes the item current and
    // leaves the value at -1.
    QTest::mouseClick(prova.albero.viewport(), Qt::LeftButton, {}, QPoint(immagine.right() + 40, riga.center().y()));
    QCOMPARE(prova.opzioni.Valore("Compressione"), -1);
    QCOMPARE(prova.albero.currentItem(), pVoce);

    QTest::mouseClick(prova.albero.viewport(), Qt::LeftButton, {}, immagine.center());
    QCOMPARE(prova.opzioni.Valore("Compressione"), 9);

    // Each click of a quick pair on a check box counts, as the window system delivers them.
    QTreeWidgetItem* pCasella = prova.Voce("Mostra i trucchi all'avvio");
    // The picture's rectangle is in viewport coordinates. The clicks below go to the window, which
    // is the tree itself, so the point is mapped to the tree.
    const QPoint punto =
        prova.albero.viewport()->mapTo(&prova.albero, prova.albero.RettangoloImmagine(pCasella).center());
    QTest::mouseClick(prova.albero.windowHandle(), Qt::LeftButton, {}, punto);
    QCOMPARE(prova.opzioni.Valore("MostraTrucchi"), 0);
    // The pair toggles twice, 0 to 1 to 0. Were its second click lost, the value would stay at 1.
    QTest::mouseDClick(prova.albero.windowHandle(), Qt::LeftButton, {}, punto);
    QCOMPARE(prova.opzioni.Valore("MostraTrucchi"), 0);
    QVERIFY(pCasella->parent()->isExpanded());
}

void TestAlberoOpzioni::spazioComeUnClic()
{
    AlberoProva prova;
    prova.albero.setFocus();
    prova.albero.setCurrentItem(prova.Voce("Mostra la Pagina di Benvenuto all'avvio"));
    QTest::keyClick(&prova.albero, Qt::Key_Space);
    // Space acts on the current item. After Down it must change the next item's key and leave this
    // one at 0.
    QCOMPARE(prova.opzioni.Valore("StartPage"), 0);
    QTest::keyClick(&prova.albero, Qt::Key_Down);
    QCOMPARE(prova.albero.currentItem()->text(0), QString("Mostra l'avvertimento sull'inserimento della Password"));
    QTest::keyClick(&prova.albero, Qt::Key_Space);
    QCOMPARE(prova.opzioni.Valore("AvvertimentoPassword"), 0);
    QCOMPARE(prova.opzioni.Valore("StartPage"), 0);
}

QTEST_MAIN(TestAlberoOpzioni)
#include "tst_albero_opzioni.moc"
