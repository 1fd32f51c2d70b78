// The extract command of the archive list: the destination dialog, the recent folders, what
// is extracted for the selection, and the wait dialog and progress bar around it.

#include "BancoEstrazione.h"
#include "InterazioneProva.h"
#include "OsservaAttese.h"

#include "CComandoEstrai.h"
#include "StringTable.h"
#include "Testi.h"
#include "VistaListaProva.h"

#include <QtTest>

namespace {

// Records the window services the command asks for, in order.
class ContestoRegistrato : public CContestoApplicazione {
public:
    void AzzeraProgresso() override { m_aChiamate << QStringLiteral("azzera"); }

    QStringList m_aChiamate;
    OsservaAttese m_attese{&m_aChiamate};
};

struct BancoComando : BancoEstrazione {
    ContestoRegistrato registrato;  // constructed last: the current context
    InterazioneProva interazione;
    std::unique_ptr<VistaListaProva> vista;
    CEsitoOperazione esito;

    bool ApriAlbero(const QList<VoceProva>& aVoci, const QString& strCartella = {},
                    const QStringList& aSottoCartelle = {})
    {
        if (!Apri(aVoci))
            return false;
        doc.ImpostaInterazione(&interazione);
        doc.ImpostaCartellaCorrente(strCartella, aSottoCartelle);
        vista = std::make_unique<VistaListaProva>(doc, true);
        return true;
    }
    bool Esegui()
    {
        esito = CComandoEstrai(doc, *vista).Esegui();
        return esito.Riuscita();
    }
    // The window services around an extraction.
    static QStringList Intorno()
    {
        return QStringList{QStringLiteral("attesa"), QStringLiteral("fine-attesa"), QStringLiteral("azzera")};
    }
    // The progress shown ended on every byte of the extraction, nByte.
    bool ContatiTutti(qint64 nByte) const
    {
        return interazione.nUltimiFatti == nByte && interazione.nUltimoTotale == nByte;
    }
};

QList<VoceProva> Voci()
{
    return {
        {QStringLiteral("radice.txt"), "R"},       {QStringLiteral("doc\\c.txt"), "C"},
        {QStringLiteral("docs\\readme.txt"), "L"}, {QStringLiteral("docs\\img\\"), {}},
        {QStringLiteral("docs\\img\\a.gif"), "G"}, {QStringLiteral("docs\\img\\sub\\b.txt"), "B"},
    };
}

}  // namespace

class TestComandoEstrai : public QObject {
    Q_OBJECT
private slots:
    void nienteSelezionatoEstraeTutto();
    void estrarreTuttoFallitoLoDice();
    void destinazioneVuotaRifiutata();
    void annullaNonFaNulla();
    void partiDallaCartellaPiuRecente();
    void cartelleRecenti_data();
    void cartelleRecenti();
    void righeSelezionate();
    void tuttoConRigheSelezionate_data();
    void tuttoConRigheSelezionate();
    void sottocartellaDellaLista();
    void indiciDelleRighe_data();
    void indiciDelleRighe();
};

void TestComandoEstrai::nienteSelezionatoEstraeTutto()
{
    BancoComando banco;
    QVERIFY(banco.ApriAlbero(Voci()));
    banco.Rispondi({QStringLiteral("percorso:") + banco.Uscita()});
    QVERIFY(banco.Esegui());

    QCOMPARE(banco.Contenuto(QStringLiteral("radice.txt")), QByteArray("R"));
    QCOMPARE(banco.Contenuto(QStringLiteral("docs/img/sub/b.txt")), QByteArray("B"));
    QCOMPARE(banco.Contenuto(QStringLiteral("doc/c.txt")), QByteArray("C"));
    QCOMPARE(banco.ambiente.Mostrati(QStringLiteral("dialogo")), QStringList{QStringLiteral("Estrai file dallo Zip")});
    QCOMPARE(banco.Mostrati().size(), 1);
    QCOMPARE(banco.registrato.m_aChiamate, BancoComando::Intorno());
    QVERIFY(banco.ContatiTutti(5));  // five files of one byte
}

// A destination that cannot take the files (here a file in the folder's place): the failure is
// said, with why, instead of nothing at all.
void TestComandoEstrai::estrarreTuttoFallitoLoDice()
{
    BancoComando banco;
    QVERIFY(banco.ApriAlbero(Voci()));
    ArchivioProva::Scrivi(banco.Uscita(), "un file, non una cartella");
    banco.Rispondi({QStringLiteral("percorso:") + banco.Uscita(), QStringLiteral("ok")});
    QVERIFY(!banco.Esegui());

    QCOMPARE(banco.esito.Fallimenti().constFirst().causa, CausaFallimento::ScritturaImpossibile);
    QCOMPARE(banco.Mostrati().size(), 2);
    QCOMPARE(banco.Mostrati().constLast().kind, QStringLiteral("messaggio"));
    // Every entry, and why: a file stands where the folder should be.
    const QString strTesto = banco.Mostrati().constLast().text;
    QVERIFY2(strTesto.startsWith(Testo::Stringa(Testo::PrelievoFallito) +
                                 QStringLiteral("\n\n%1 file non sono stati estratti:\nImpossibile "
                                                "scrivere il file")
                                     .arg(banco.esito.Fallimenti().size())),
             qPrintable(strTesto));
    QVERIFY(strTesto.contains(QStringLiteral("al suo posto c'è già un file o una cartella")));
    QCOMPARE(banco.registrato.m_aChiamate, BancoComando::Intorno());
}

void TestComandoEstrai::destinazioneVuotaRifiutata()
{
    BancoComando banco;
    QVERIFY(banco.ApriAlbero(Voci()));
    // The dialog, the warning, the dialog again.
    banco.Rispondi({QStringLiteral("ok"), QStringLiteral("ok"), QStringLiteral("percorso:") + banco.Uscita()});
    QVERIFY(banco.Esegui());
    const auto& mostrati = banco.Mostrati();
    QCOMPARE(mostrati.size(), 3);
    QCOMPARE(mostrati.at(1).kind, QStringLiteral("messaggio"));
    QCOMPARE(mostrati.at(1).caption, Testo::Stringa(Testo::TitoloSceltaCartella));
    QCOMPARE(mostrati.at(1).text, Testo::Stringa(Testo::MancaCartellaEstrazione));
    QCOMPARE(mostrati.at(2).caption, QStringLiteral("Estrai file dallo Zip"));
    QVERIFY(banco.EsisteInUscita(QStringLiteral("radice.txt")));
    QCOMPARE(banco.registrato.CartellaEstrazione(0), banco.Uscita());
}

void TestComandoEstrai::annullaNonFaNulla()
{
    BancoComando banco;
    QVERIFY(banco.ApriAlbero(Voci()));
    banco.registrato.ImpostaCartellaEstrazione(0, banco.Uscita());
    banco.registrato.ImpostaCartellaEstrazione(1, QStringLiteral("/altra"));
    banco.Rispondi({QStringLiteral("annulla")});
    QVERIFY(!banco.Esegui());
    QVERIFY(!QFileInfo::exists(banco.Uscita()));
    QVERIFY(banco.registrato.m_aChiamate.isEmpty());
    QCOMPARE(banco.registrato.CartellaEstrazione(1), QStringLiteral("/altra"));
}

void TestComandoEstrai::partiDallaCartellaPiuRecente()
{
    BancoComando banco;
    QVERIFY(banco.ApriAlbero(Voci()));
    banco.registrato.ImpostaCartellaEstrazione(0, banco.Uscita());
    banco.registrato.ImpostaCartellaEstrazione(1, QStringLiteral("/b"));
    banco.registrato.ImpostaCartellaEstrazione(2, QStringLiteral("/A"));
    banco.Rispondi({QStringLiteral("ok")});
    QVERIFY(banco.Esegui());
    QVERIFY(banco.EsisteInUscita(QStringLiteral("radice.txt")));
    // The field, then the list in alphabetical order without the empty slots, then what goes.
    QCOMPARE(banco.Mostrati().at(0).text, QStringList({banco.Uscita(), QStringLiteral("/A"), QStringLiteral("/b"),
                                                       banco.Uscita(), QStringLiteral("Tutti i file")})
                                              .join('\n'));
}

void TestComandoEstrai::cartelleRecenti_data()
{
    QTest::addColumn<QStringList>("prima");
    QTest::addColumn<QString>("scelta");
    QTest::addColumn<QStringList>("dopo");
    // The chosen folder takes the first place and the others move down by one; with five places in
    // use, /e falls out.
    QTest::newRow("nuova va in testa") << QStringList{"/a", "/b", "/c", "/d", "/e"} << "/n"
                                       << QStringList{"/n", "/a", "/b", "/c", "/d"};
    // As /c is already third, the list is left as it is and /c does not move to the head.
    QTest::newRow("gia presente: ordine invariato")
        << QStringList{"/a", "/b", "/c", "/d", "/e"} << "/c" << QStringList{"/a", "/b", "/c", "/d", "/e"};
    QTest::newRow("posti liberi") << QStringList{"/a", "", "", "", ""} << "/n" << QStringList{"/n", "/a", "", "", ""};
    // The names /A and /a count as two folders, so /A enters at the head and both old ones move
    // down.
    QTest::newRow("maiuscole diverse non coincidono")
        << QStringList{"/a", "/b", "", "", ""} << "/A" << QStringList{"/A", "/a", "/b", "", ""};
}

void TestComandoEstrai::cartelleRecenti()
{
    QFETCH(QStringList, prima);
    QFETCH(QString, scelta);
    QFETCH(QStringList, dopo);
    BancoComando banco;
    QVERIFY(banco.ApriAlbero({{QStringLiteral("a.txt"), "A"}}));
    // The destination chosen need not exist: the extraction creates it.
    const QString strScelta = banco.Uscita() + scelta;
    for (int i = 0; i < 5; ++i)
        if (!prima.at(i).isEmpty())
            banco.registrato.ImpostaCartellaEstrazione(i, banco.Uscita() + prima.at(i));
    banco.Rispondi({QStringLiteral("percorso:") + strScelta});
    QVERIFY(banco.Esegui());
    QStringList aDopo;
    for (const QString& strCartella : banco.registrato.CartelleEstrazione())
        aDopo << (strCartella.isEmpty() ? QString() : strCartella.mid(banco.Uscita().size()));
    QCOMPARE(aDopo, dopo);
    QVERIFY(QFileInfo::exists(strScelta + QStringLiteral("/a.txt")));
}

void TestComandoEstrai::righeSelezionate()
{
    BancoComando banco;
    QVERIFY(banco.ApriAlbero(Voci(), QStringLiteral("docs\\"), {QStringLiteral("img")}));
    banco.vista->Seleziona({QStringLiteral("img"), QStringLiteral("readme.txt")});
    QCOMPARE(banco.vista->RigheSelezionate().size(), 2);
    banco.Rispondi({QStringLiteral("percorso:") + banco.Uscita()});
    QVERIFY(banco.Esegui());

    QCOMPARE(banco.Contenuto(QStringLiteral("readme.txt")), QByteArray("L"));
    QCOMPARE(banco.Contenuto(QStringLiteral("img/a.gif")), QByteArray("G"));
    QCOMPARE(banco.Contenuto(QStringLiteral("img/sub/b.txt")), QByteArray("B"));
    QVERIFY(!banco.EsisteInUscita(QStringLiteral("docs")));
    QVERIFY(!banco.EsisteInUscita(QStringLiteral("radice.txt")));
    QCOMPARE(banco.Mostrati().constLast().text, Testo::Stringa(Testo::ZipEstratto) + banco.Uscita());
    // The dialog said it would extract the selection.
    QVERIFY(banco.Mostrati().constFirst().text.endsWith(QStringLiteral("\nFile selezionati")));
    // One file row, and three entries below img (its directory entry included): three bytes.
    QCOMPARE(banco.registrato.m_aChiamate, BancoComando::Intorno());
    QVERIFY(banco.ContatiTutti(3));
    QCOMPARE(banco.esito.Fatti().size(), 4);
}

void TestComandoEstrai::tuttoConRigheSelezionate_data()
{
    QTest::addColumn<QStringList>("selezione");
    QTest::newRow("righe selezionate, tutti i file scelti") << QStringList{QStringLiteral("readme.txt")};
    QTest::newRow("nessuna riga: i selezionati non si scelgono") << QStringList{};
}

// "Tutti i file" extracts the whole archive whatever the list selects, and says nothing when it
// worked; with no row selected, "File selezionati" cannot be chosen.
void TestComandoEstrai::tuttoConRigheSelezionate()
{
    QFETCH(QStringList, selezione);
    BancoComando banco;
    QVERIFY(banco.ApriAlbero(Voci(), QStringLiteral("docs\\"), {QStringLiteral("img")}));
    banco.vista->Seleziona(selezione);
    banco.Rispondi({QStringLiteral("percorso:%1 casella:%2").arg(banco.Uscita()).arg(selezione.isEmpty() ? 1 : 0)});
    QVERIFY(banco.Esegui());

    QCOMPARE(banco.Contenuto(QStringLiteral("radice.txt")), QByteArray("R"));
    QCOMPARE(banco.Contenuto(QStringLiteral("docs/img/sub/b.txt")), QByteArray("B"));
    QCOMPARE(banco.Mostrati().size(), 1);
    // What the dialog offered first (the record is made as it opens).
    QVERIFY(banco.Mostrati().constFirst().text.endsWith(selezione.isEmpty() ? QStringLiteral("\nTutti i file")
                                                                            : QStringLiteral("\nFile selezionati")));
    QVERIFY(banco.ContatiTutti(5));
}

void TestComandoEstrai::sottocartellaDellaLista()
{
    BancoComando banco;
    QVERIFY(banco.ApriAlbero(Voci(), QStringLiteral("docs\\"), {QStringLiteral("img")}));
    banco.vista->SelezionaTutto();
    // Goes in front of the path relative to the current folder: docs\readme.txt is first cut to
    // readme.txt and then becomes docs/readme.txt, so the folder that was cut comes back.
    banco.vista->m_strSottocartella = QStringLiteral("\\docs");
    banco.Rispondi({QStringLiteral("percorso:") + banco.Uscita()});
    QVERIFY(banco.Esegui());
    QCOMPARE(banco.Contenuto(QStringLiteral("docs/readme.txt")), QByteArray("L"));
    QCOMPARE(banco.Contenuto(QStringLiteral("docs/img/sub/b.txt")), QByteArray("B"));
}

void TestComandoEstrai::indiciDelleRighe_data()
{
    // Indexes refer to the order in Voci. The column file holds the entries of selected file rows,
    // contenuto those found below selected folder rows.
    QTest::addColumn<QString>("cartella");
    QTest::addColumn<QStringList>("sottoCartelle");
    QTest::addColumn<QStringList>("selezione");
    QTest::addColumn<QList<int>>("file");
    QTest::addColumn<QList<int>>("contenuto");

    QTest::newRow("solo file") << "" << QStringList{"doc", "docs"} << QStringList{"radice.txt"} << QList<int>{0}
                               << QList<int>{};
    // "doc\" is not a prefix of the entries of docs.
    QTest::newRow("cartella doc non prende docs")
        << "" << QStringList{"doc", "docs"} << QStringList{"doc"} << QList<int>{} << QList<int>{1};
    // Takes the directory entry 3 and, with b.txt at 5, also what lies two levels down.
    QTest::newRow("cartella con voce cartella e livelli sotto")
        << "" << QStringList{"doc", "docs"} << QStringList{"docs"} << QList<int>{} << QList<int>{2, 3, 4, 5};
    QTest::newRow("dalla cartella corrente")
        << "docs\\" << QStringList{"img"} << QStringList{"img", "readme.txt"} << QList<int>{2} << QList<int>{3, 4, 5};
}

void TestComandoEstrai::indiciDelleRighe()
{
    QFETCH(QString, cartella);
    QFETCH(QStringList, sottoCartelle);
    QFETCH(QStringList, selezione);
    QFETCH(QList<int>, file);
    QFETCH(QList<int>, contenuto);
    BancoComando banco;
    QVERIFY(banco.ApriAlbero(Voci(), cartella, sottoCartelle));
    banco.vista->Seleziona(selezione);
    QList<int> aFile;
    QList<int> aContenuto;
    CComandoEstrai::IndiciDelleRighe(banco.doc, banco.vista->RigheSelezionate(), aFile, aContenuto);
    QCOMPARE(aFile, file);
    QCOMPARE(aContenuto, contenuto);
}

QTEST_MAIN(TestComandoEstrai)
#include "tst_comando_estrai.moc"
