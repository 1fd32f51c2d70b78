// "Annulla" in the wait dialog, pressed through the unattended answer "interrompi:N" (at N per
// cent of the work): what each operation leaves behind.

#include "AmbienteProva.h"
#include "ArchivioProva.h"
#include "CContestoApplicazione.h"
#include "CKerboDoc.h"
#include "COperazioneAggiornamento.h"
#include "COperazioneAggiunta.h"
#include "COperazioneCommento.h"
#include "COperazioneEliminazione.h"
#include "COperazioneEstrazione.h"
#include "COperazioneRiparazione.h"
#include "RecoveryTestSupport.h"
#include "ZipTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

namespace {

enum class Operazione { Aggiunta, Unione, Eliminazione, Commento, Aggiornamento };

// Every file below a folder with its bytes.
QMap<QString, QByteArray> Contenuto(const QString& strCartella)
{
    QMap<QString, QByteArray> contenuto;
    QDirIterator it(strCartella, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString strFile = it.next();
        contenuto.insert(QDir(strCartella).relativeFilePath(strFile), ArchivioProva::Leggi(strFile));
    }
    return contenuto;
}

// nVoci entries of nByte bytes that do not compress, "NN.bin".
QList<VoceProva> VociGrandi(int nVoci, int nByte, int nLivello)
{
    QList<VoceProva> aVoci;
    for (int i = 0; i < nVoci; ++i)
        aVoci << VoceProva(QStringLiteral("%1.bin").arg(i, 2, 10, QLatin1Char('0')),
                           ZipTestSupport::randomBytes(nByte, static_cast<quint32>(i + 1)), {}, nLivello);
    return aVoci;
}

struct BancoAnnulla {
    AmbienteProva ambiente;
    CContestoApplicazione contesto;
    QTemporaryDir cartella;
    CKerboDoc doc;

    BancoAnnulla() { contesto.ImpostaCartellaTemporanea(Percorso(QStringLiteral("temp"))); }

    QString Percorso(const QString& strRelativo) const { return cartella.filePath(strRelativo); }
    // The archive alone in its folder, so that anything left beside it shows.
    QString Zip() const { return Percorso(QStringLiteral("archivio/a.zip")); }

    bool Apri(const QList<VoceProva>& aVoci)
    {
        QDir().mkpath(Percorso(QStringLiteral("archivio")));
        if (!ArchivioProva::Crea(Zip(), aVoci) || doc.ApriZip(Zip(), zip::OpenMode::readWrite) != CKerboDoc::Aperto)
            return false;
        doc.SegnaAperto(true);
        doc.ImpostaPercorso(Zip());
        return true;
    }
    // Files of words from a few letters: deflate at its slowest level searches long on them.
    QStringList FileDaAggiungere(int nFile, int nByte)
    {
        QStringList aFile;
        for (int i = 0; i < nFile; ++i) {
            QByteArray dati = ZipTestSupport::randomBytes(nByte, static_cast<quint32>(100 + i));
            for (char& c : dati)
                c = (static_cast<unsigned char>(c) % 9 == 0)
                        ? ' '
                        : static_cast<char>('a' + static_cast<unsigned char>(c) % 6);
            aFile << Percorso(QStringLiteral("nuovi/%1.txt").arg(i));
            ArchivioProva::Scrivi(aFile.last(), dati);
        }
        return aFile;
    }
    QStringList Messaggi() const { return ambiente.Mostrati(QStringLiteral("messaggio")); }
};

}  // namespace

class TestAnnulla : public QObject {
    Q_OBJECT

private slots:
    void loZipRestaComEra_data();
    void loZipRestaComEra();
    void estrazioneTieneSoloFileInteri();
    void riparazioneNonLasciaNulla_data();
    void riparazioneNonLasciaNulla();
};

void TestAnnulla::loZipRestaComEra_data()
{
    QTest::addColumn<Operazione>("operazione");
    QTest::addColumn<QString>("risposta");

    QTest::newRow("aggiunta, subito") << Operazione::Aggiunta << "interrompi:0";
    // Well into the files, some of them written to the archive already.
    QTest::newRow("aggiunta, a metà") << Operazione::Aggiunta << "interrompi:40";
    QTest::newRow("unione") << Operazione::Unione << "interrompi:50";
    QTest::newRow("eliminazione") << Operazione::Eliminazione << "interrompi:0";
    QTest::newRow("commento") << Operazione::Commento << "annulla";
    // An entry edited with its program, put back: the archive's copy is dropped.
    QTest::newRow("aggiornamento") << Operazione::Aggiornamento << "interrompi:0";
}

// A cancelled change leaves the archive as it was, byte for byte, nothing beside it, the document
// open on it, and nothing said: the person knows.
void TestAnnulla::loZipRestaComEra()
{
    QFETCH(Operazione, operazione);
    QFETCH(QString, risposta);
    BancoAnnulla banco;
    QVERIFY(banco.Apri(VociGrandi(24, 1 << 20, 0)));
    const QMap<QString, QByteArray> prima = Contenuto(banco.Percorso(QStringLiteral("archivio")));
    // The slowest level, so that the work is long enough to be stopped in the middle.
    banco.contesto.ImpostaCompressione(9);

    CEsitoOperazione esito(false);
    switch (operazione) {
    case Operazione::Aggiunta: {
        COperazioneAggiunta::Richiesta richiesta;
        richiesta.aFile = banco.FileDaAggiungere(32, 2 << 20);
        richiesta.rapporto = COperazioneAggiunta::Rapporto::Completo;
        banco.ambiente.ui.addAnswer(risposta);
        esito = COperazioneAggiunta(banco.doc, banco.contesto).Esegui(richiesta);
        break;
    }
    case Operazione::Unione: {
        const QString strAltro = banco.Percorso(QStringLiteral("altro.zip"));
        QVERIFY(ArchivioProva::Crea(strAltro, VociGrandi(8, 2 << 20, 9)));
        COperazioneAggiunta::Richiesta richiesta;
        richiesta.strAltroZip = strAltro;
        richiesta.rapporto = COperazioneAggiunta::Rapporto::Completo;
        banco.ambiente.ui.addAnswer(risposta);
        esito = COperazioneAggiunta(banco.doc, banco.contesto).Esegui(richiesta);
        break;
    }
    case Operazione::Eliminazione:
        banco.ambiente.ui.addAnswer(QStringLiteral("si"));
        banco.ambiente.ui.addAnswer(risposta);
        esito = COperazioneEliminazione(banco.doc, banco.contesto).Esegui({0});
        break;
    case Operazione::Commento:
        banco.ambiente.ui.addAnswer(risposta);
        QVERIFY(!COperazioneCommento(banco.doc, banco.contesto).Esegui(-1, {}));
        esito.Annulla();
        break;
    case Operazione::Aggiornamento: {
        const QString strCopia = banco.FileDaAggiungere(1, 8 << 20).first();
        banco.ambiente.ui.addAnswer(QStringLiteral("si"));
        banco.ambiente.ui.addAnswer(risposta);
        COperazioneAggiornamento aggiornamento(banco.doc, banco.contesto);
        QVERIFY(!aggiornamento.Esegui({3, strCopia}));
        esito = aggiornamento.Esito();
        break;
    }
    }

    QVERIFY(esito.Annullata());
    QVERIFY(!esito.Riuscita());
    // The delete's and the update's question before the work, nothing after it.
    QCOMPARE(banco.Messaggi().size(),
             operazione == Operazione::Eliminazione || operazione == Operazione::Aggiornamento ? 1 : 0);
    const QMap<QString, QByteArray> dopo = Contenuto(banco.Percorso(QStringLiteral("archivio")));
    QCOMPARE(dopo.keys(), prima.keys());
    QVERIFY(dopo == prima);
    QVERIFY(banco.doc.ZipAperto());
    QCOMPARE(banco.doc.NumeroFile(), 24);
    QVERIFY(ArchivioProva::Esegui(QStringLiteral("unzip"), {QStringLiteral("-tqq"), banco.Zip()}) <= 0);
}

// A cancelled extraction keeps the entries it finished and nothing of the one in hand: a file it
// would have replaced keeps its old bytes.
void TestAnnulla::estrazioneTieneSoloFileInteri()
{
    BancoAnnulla banco;
    const QList<VoceProva> aVoci = VociGrandi(24, 1 << 20, 6);
    QVERIFY(banco.Apri(aVoci));
    const QString strUscita = banco.Percorso(QStringLiteral("uscita"));
    for (int i = 0; i < aVoci.size(); i += 5)
        ArchivioProva::Scrivi(QDir(strUscita).filePath(aVoci.at(i).strNome), "vecchio");
    banco.ambiente.ui.addAnswer(QStringLiteral("interrompi:0"));

    COperazioneEstrazione::Richiesta richiesta;
    richiesta.strDestinazione = strUscita;
    richiesta.bDomande = false;
    richiesta.rapporto = COperazioneEstrazione::Rapporto::Completo;
    const CEsitoOperazione esito = COperazioneEstrazione(banco.doc, banco.contesto).Esegui(richiesta);

    QVERIFY(esito.Annullata());
    QVERIFY(banco.Messaggi().isEmpty());
    QVERIFY(esito.Fatti().size() < aVoci.size());
    QMap<QString, QByteArray> attesi;
    for (const VoceProva& voce : aVoci)
        attesi.insert(voce.strNome, voce.contenuto);
    const QMap<QString, QByteArray> scritti = Contenuto(strUscita);
    for (auto it = scritti.cbegin(); it != scritti.cend(); ++it) {
        QVERIFY2(attesi.contains(it.key()), qPrintable(it.key()));
        const bool bFatto = esito.Fatti().contains(QDir(strUscita).filePath(it.key()));
        QVERIFY2(it.value() == (bFatto ? attesi.value(it.key()) : QByteArray("vecchio")), qPrintable(it.key()));
    }
    for (const QString& strFatto : esito.Fatti())
        QVERIFY(scritti.contains(QDir(strUscita).relativeFilePath(strFatto)));
}

void TestAnnulla::riparazioneNonLasciaNulla_data()
{
    QTest::addColumn<bool>("bGiaLetto");
    // A fresh document reads the archive first: "Annulla" stops that reading.
    QTest::newRow("durante la lettura") << false;
    // The window read it when it opened it: "Annulla" stops the copy being written.
    QTest::newRow("durante la scrittura") << true;
}

// A cancelled repair leaves the damaged archive byte for byte and no copy beside it, whole or in
// part, and says nothing.
void TestAnnulla::riparazioneNonLasciaNulla()
{
    QFETCH(bool, bGiaLetto);
    BancoAnnulla banco;
    QDir().mkpath(banco.Percorso(QStringLiteral("archivio")));
    const QString strSano = banco.Percorso(QStringLiteral("sano.zip"));
    QVERIFY(ArchivioProva::Crea(strSano, VociGrandi(24, 1 << 20, 0)));
    const QByteArray sano = ArchivioProva::Leggi(strSano);
    ArchivioProva::Scrivi(banco.Zip(), sano.left(RecoveryTestSupport::directoryOffset(sano)));
    if (bGiaLetto)
        QCOMPARE(banco.doc.ApriRecuperando(banco.Zip()), CKerboDoc::EsitoRecupero::Riuscito);
    banco.doc.ImpostaPercorso(banco.Zip());
    const QMap<QString, QByteArray> prima = Contenuto(banco.Percorso(QStringLiteral("archivio")));

    banco.ambiente.ui.addAnswer(QStringLiteral("interrompi:0"));
    COperazioneRiparazione riparazione(banco.doc, banco.contesto);
    QVERIFY(!riparazione.Esegui({banco.Zip()}));
    QVERIFY(riparazione.Copia().isEmpty());
    QCOMPARE(banco.ambiente.Mostrati(QStringLiteral("attesa")).size(), 1);
    QVERIFY(banco.Messaggi().isEmpty());
    QVERIFY(banco.ambiente.Mostrati(QStringLiteral("dialogo")).isEmpty());
    const QMap<QString, QByteArray> dopo = Contenuto(banco.Percorso(QStringLiteral("archivio")));
    QCOMPARE(dopo.keys(), prima.keys());
    QVERIFY(dopo == prima);
}

QTEST_MAIN(TestAnnulla)
#include "tst_annulla.moc"
