#include "AmbienteProva.h"
#include "Archive.h"
#include "ArchivioProva.h"
#include "CContestoApplicazione.h"
#include "CKerboDoc.h"
#include "COperazioneApertura.h"
#include "IFinestraArchivio.h"
#include "StringTable.h"
#include "Testi.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// A window that owns its document and records what the sequences asked of it.
class FinestraProva : public IFinestraArchivio {
public:
    explicit FinestraProva(bool bEsplora) : m_bEsplora(bEsplora) {}
    bool LayoutEsplora() const override { return m_bEsplora; }
    void Mostra() override { m_aChiamate << "mostra"; }
    void Attiva() override { m_aChiamate << "attiva"; }
    // Destroys the document but not the window, which stays in the model's list so that its log
    // can still be read. References to the document are invalid from here on.
    void Chiudi() override
    {
        m_aChiamate << "chiudi";
        m_doc.reset();
    }
    void AggiornamentoIniziale() override { m_aChiamate << "aggiorna"; }
    void ImpostaTitolo(const QString& strTitolo) override { m_aChiamate << "titolo:" + strTitolo; }

    bool m_bEsplora;
    QStringList m_aChiamate;
    std::unique_ptr<CKerboDoc> m_doc = std::make_unique<CKerboDoc>();
};

class ModelloProva : public IModelloDocumento {
public:
    // Both pointers handed out are borrowed: the model owns the window and the window owns the
    // document. Holding the windows by unique_ptr keeps their addresses valid when the vector
    // grows.
    CKerboDoc* NuovoDocumento(IFinestraArchivio** ppFinestra) override
    {
        m_aFinestre.push_back(std::make_unique<FinestraProva>(m_bEsplora));
        *ppFinestra = m_aFinestre.back().get();
        return m_aFinestre.back()->m_doc.get();
    }
    void ImpostaSettimoOrdinamento(bool bEsplora) override { m_aOrdinamenti << bEsplora; }
    void ScambiaVoceFloppy(bool bSuFloppy) override { m_aFloppy << bSuFloppy; }

    bool m_bEsplora = true;
    std::vector<std::unique_ptr<FinestraProva>> m_aFinestre;
    QList<bool> m_aOrdinamenti;
    QList<bool> m_aFloppy;
};

// The application's lists, as the classic window keeps them.
class ContestoProva : public CContestoApplicazione {
public:
    // Gives null for a path that is not listed. The answer decides whether opening a path builds a
    // new window or activates the one already there.
    IFinestraArchivio* FinestraAperta(const QString& strPercorso) const override
    {
        return m_aperti.value(strPercorso, nullptr);
    }
    void AggiungiFileAperto(const QString& strPercorso, IFinestraArchivio* pFinestra) override
    {
        m_aperti.insert(strPercorso, pFinestra);
    }
    void RimuoviFileAperto(const QString& strPercorso) override { m_aperti.remove(strPercorso); }
    void AggiungiFileRecente(const QString& strPercorso) override { m_aRecenti << strPercorso; }

    QMap<QString, IFinestraArchivio*> m_aperti;
    QStringList m_aRecenti;
};

}  // namespace

class TestApertura : public QObject {
    Q_OBJECT
    QTemporaryDir m_cartella;

private slots:
    void apre()
    {
        AmbienteProva ambiente;
        ContestoProva contesto;
        ModelloProva modello;
        const QString strPercorso = m_cartella.filePath("a.zip");
        QVERIFY(ArchivioProva::Crea(strPercorso, {{"a.txt", "12345"}}));

        QVERIFY(COperazioneApertura::ApriArchivio(strPercorso, modello, contesto));
        QCOMPARE(modello.m_aFinestre.size(), size_t(1));
        FinestraProva& finestra = *modello.m_aFinestre.front();
        QCOMPARE(finestra.m_aChiamate, (QStringList{"mostra", "titolo:" + strPercorso, "aggiorna"}));
        CKerboDoc& doc = *finestra.m_doc;
        QVERIFY(doc.ZipAperto());
        QCOMPARE(doc.Percorso(), strPercorso);
        QCOMPARE(doc.TotaleOriginale(), std::uint64_t(5));
        QVERIFY(!doc.SuFloppy());
        QCOMPARE(modello.m_aOrdinamenti, QList<bool>{true});
        QCOMPARE(modello.m_aFloppy, QList<bool>{false});
        QCOMPARE(contesto.m_aRecenti, QStringList{strPercorso});
        QCOMPARE(contesto.FinestraAperta(strPercorso), &finestra);
        QVERIFY(ambiente.ui.shown().isEmpty());

        // The same path again activates its window.
        QVERIFY(COperazioneApertura::ApriArchivio(strPercorso, modello, contesto));
        QCOMPARE(modello.m_aFinestre.size(), size_t(1));
        QCOMPARE(finestra.m_aChiamate.last(), QString("attiva"));

        // Closing the document takes it off the list.
        finestra.Chiudi();
        QCOMPARE(contesto.FinestraAperta(strPercorso), nullptr);
    }

    void falliti_data()
    {
        QTest::addColumn<QByteArray>("contenuto");
        QTest::addColumn<QString>("testo");  // @: the archive's path
        QTest::newRow("non uno zip") << QByteArray("niente") << "Il file \"@\" non è uno Zip e non può essere aperto.";
        QTest::newRow("rovinato") << (QByteArray("PK\x05\x06", 4) +
                                      QByteArray("\0\0\0\0\x01\0\x01\0\x2e\0\0\0\xff\xff\0\0\0\0", 18))
                                  << "Lo Zip \"@\" è danneggiato: la sua directory centrale è danneggiata, e non "
                                     "contiene nessun file che si possa leggere.";
    }
    // A file of the hard disk that cannot be opened says what is wrong with it, once, and asks
    // nothing about floppies; its window goes.
    void falliti()
    {
        QFETCH(QByteArray, contenuto);
        QFETCH(QString, testo);
        AmbienteProva ambiente;
        ContestoProva contesto;
        ModelloProva modello;
        const QString strPercorso = m_cartella.filePath("rotto.zip");
        ArchivioProva::Scrivi(strPercorso, contenuto);

        QVERIFY(!COperazioneApertura::ApriArchivio(strPercorso, modello, contesto));
        QCOMPARE(ambiente.ui.shown().size(), 1);
        QCOMPARE(ambiente.ui.shown().first().caption, QString("Kerbo"));
        QCOMPARE(ambiente.ui.shown().first().text, testo.replace('@', strPercorso));
        QCOMPARE(modello.m_aFinestre.front()->m_aChiamate.last(), QString("chiudi"));
        QVERIFY(contesto.m_aperti.isEmpty());
        QVERIFY(contesto.m_aRecenti.isEmpty());
    }

    void nuovo_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("riuscito");
        QTest::newRow("nuovo") << "nuovo.zip" << true;
        QTest::newRow("cartella mancante") << "manca/nuovo.zip" << false;
    }
    void nuovo()
    {
        QFETCH(QString, nome);
        QFETCH(bool, riuscito);
        AmbienteProva ambiente;
        ContestoProva contesto;
        contesto.ImpostaDirNuovo(m_cartella.path());
        ModelloProva modello;
        const QString strPercorso = m_cartella.filePath(nome);
        ambiente.ui.addAnswer("percorso:" + strPercorso);

        QCOMPARE(COperazioneApertura::NuovoArchivio(modello, contesto), riuscito);
        QCOMPARE(ambiente.ui.shown().first().kind, QString("salva-file"));
        QCOMPARE(contesto.DirNuovo(), QFileInfo(strPercorso).absolutePath());
        FinestraProva& finestra = *modello.m_aFinestre.front();
        if (riuscito) {
            QVERIFY(finestra.m_doc->ZipAperto());
            QCOMPARE(finestra.m_doc->NumeroFile(), 0);
            QCOMPARE(contesto.m_aRecenti, QStringList{strPercorso});
            finestra.Chiudi();
            zip::Archive archivio;
            archivio.open(strPercorso.toStdString(), zip::OpenMode::readOnly);  // a complete, empty archive
            QCOMPARE(archivio.entryCount(), 0);
        } else {
            QCOMPARE(ambiente.ui.shown().last().text, StringTable::kerbo().text(Testo::CreaNonCreato));
            QCOMPARE(finestra.m_aChiamate.last(), QString("chiudi"));
        }
    }

    void nuovoAnnullato()
    {
        AmbienteProva ambiente;
        ContestoProva contesto;
        ModelloProva modello;
        QVERIFY(!COperazioneApertura::NuovoArchivio(modello, contesto));
        QVERIFY(modello.m_aFinestre.empty());
    }
};

QTEST_MAIN(TestApertura)
#include "tst_apertura.moc"
