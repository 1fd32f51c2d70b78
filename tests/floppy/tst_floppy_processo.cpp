// The real binary, run unattended with the floppy verbs the file manager writes: the disks are
// floppy images, changed by "disco:" answers where a person would change them, and the drive
// holds at the start the image the user's mtools configuration names.
#include "AmbienteProva.h"
#include "Archive.h"
#include "ArchivioProva.h"
#include "FloppyImages.h"
#include "KerboReale.h"
#include "StringTable.h"
#include "Testi.h"
#include "ZipTestSupport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace ZipTestSupport;

namespace {

QString Messaggio(const QString& strTesto, const QString& strRisposta)
{
    return QStringLiteral("messaggio\tKerbo\t") + strTesto + QLatin1Char('\t') + strRisposta;
}

QString Disco(int nDisco)
{
    return Testo::Stringa(Testo::InserireDisco) + QString::number(nDisco);
}

QMap<QString, QByteArray> VociDi(const QString& strZip)
{
    zip::Archive archivio;
    archivio.open(QFile::encodeName(strZip).toStdString(), zip::OpenMode::readOnly);
    return entriesInMemory(archivio);
}

}  // namespace

class TestFloppyProcesso : public QObject {
    Q_OBJECT
    QTemporaryDir m_cartella;

    QString Percorso(const QString& strNome) const { return m_cartella.filePath(strNome); }

    // The run's drive A: at the start, as the user's own configuration names it.
    void UnitaDellUtente(const QString& strImmagine)
    {
        const QString strConfigurazione = Percorso(QStringLiteral("mtoolsrc"));
        ArchivioProva::Scrivi(strConfigurazione, "drive a: file=\"" + QFile::encodeName(strImmagine) + "\"\n");
        qputenv("MTOOLSRC", QFile::encodeName(strConfigurazione));
    }

    static EsecuzioneKerbo Kerbo(const QString& strRiga, const QStringList& aRisposte)
    {
        // The first start asks about the association: the first answer is for it.
        return EseguiKerbo(QStringLiteral(KERBO_PROGRAM_DIR "/kerbo"), {strRiga},
                           QStringList{QStringLiteral("no casella:1")} + aRisposte, 300000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(FloppyImages::runTool(QStringLiteral("mformat"), {QStringLiteral("--version")}),
                 "mtools is missing: scripts/ensure-deps installs it");
    }
    void init() { AmbienteProva ambiente; }
    void cleanup() { qunsetenv("MTOOLSRC"); }

    // Onto two disks, the first one offered write-protected, and back into a folder.
    void suDueDischiEIndietro()
    {
        const QString strZip = Percorso(QStringLiteral("pacco.zip"));
        QVERIFY(ArchivioProva::Crea(strZip, {{QStringLiteral("a.bin"), randomBytes(1000000, 1)},
                                             {QStringLiteral("cartella\\b.bin"), randomBytes(900000, 2)}}));
        const QByteArray prima = ArchivioProva::Leggi(strZip);
        const QMap<QString, QByteArray> voci = VociDi(strZip);
        FloppyImages immagini(Percorso(QStringLiteral("immagini")));
        const QString strProtetto = immagini.readOnly(QStringLiteral("protetto.img"));
        const QString strDisco1 = immagini.blank(QStringLiteral("disco1.img"));
        const QString strDisco2 = immagini.blank(QStringLiteral("disco2.img"));
        UnitaDellUtente(strProtetto);

        const auto andata = Kerbo("?Sposta2Floppy?" + strZip + "?",
                                  {"disco:" + strProtetto, "disco:" + strDisco1, "disco:" + strDisco2, "ok"});
        QCOMPARE(andata.nUscita, 0);
        QCOMPARE(andata.Righe(QStringLiteral("messaggio")),
                 (QStringList{Messaggio(Disco(1), "disco:" + strProtetto),
                              Messaggio(Testo::Stringa(Testo::FloppyProtetto), "disco:" + strDisco1),
                              Messaggio(Disco(2), "disco:" + strDisco2),
                              "messaggio\t" + Testo::Stringa(Testo::TitoloOperazioneEseguita) + "\t" +
                                  Testo::Stringa(Testo::SpostatoSulDischetto) + "\tok"}));
        QCOMPARE(ArchivioProva::Leggi(strZip), prima);
        QCOMPARE(FloppyImages::label(strDisco1), QStringLiteral("PKBACK# 001"));
        QCOMPARE(FloppyImages::label(strDisco2), QStringLiteral("PKBACK# 002"));
        QVERIFY(FloppyImages::files(strProtetto).isEmpty());

        // The last disk is in the drive when the move back starts, on a new first start.
        {
            AmbienteProva ambiente;
        }
        UnitaDellUtente(strDisco2);
        const QString strDestinazione = Percorso(QStringLiteral("ritorno"));
        QDir().mkpath(strDestinazione);
        const auto ritorno =
            Kerbo(QStringLiteral("?Sposta2HD?A:\\pacco.zip?"),
                  {"ok", "percorso:" + strDestinazione, "disco:" + strDisco1, "disco:" + strDisco2, "ok"});
        QCOMPARE(ritorno.nUscita, 0);
        QCOMPARE(ritorno.Righe(QStringLiteral("messaggio")),
                 (QStringList{Messaggio(Disco(2), "ok"), Messaggio(Disco(1), "disco:" + strDisco1),
                              Messaggio(Disco(2), "disco:" + strDisco2),
                              "messaggio\t" + Testo::Stringa(Testo::TitoloSpostatoNellaCartella) + "\t" +
                                  Testo::Stringa(Testo::SpostatoNellaCartella) + "\tok"}));
        QCOMPARE(ritorno.Righe(QStringLiteral("cartella")).size(), 1);
        QCOMPARE(VociDi(strDestinazione + "/pacco.zip"), voci);
    }

    // A prompt cancelled halfway: the move fails with its message and exit status, and the
    // archive on the hard disk is what it was.
    void annullatoAMeta()
    {
        const QString strZip = Percorso(QStringLiteral("annullato.zip"));
        QVERIFY(ArchivioProva::Crea(strZip, {{QStringLiteral("a.bin"), randomBytes(1600000, 3)}}));
        const QByteArray prima = ArchivioProva::Leggi(strZip);
        FloppyImages immagini(Percorso(QStringLiteral("annullati")));
        const QString strDisco1 = immagini.blank(QStringLiteral("disco1.img"));
        UnitaDellUtente(strDisco1);

        const auto esecuzione = Kerbo("?Sposta2Floppy?" + strZip + "?", {"ok", "annulla", "ok"});
        QCOMPARE(esecuzione.nUscita, 1);
        QCOMPARE(esecuzione.Righe(QStringLiteral("messaggio")),
                 (QStringList{Messaggio(Disco(1), "ok"), Messaggio(Disco(2), "annulla"),
                              "messaggio\t" + Testo::Stringa(Testo::TitoloErrore) + "\t" +
                                  Testo::Stringa(Testo::NonSpostatoSuiDischetti) + "\tok"}));
        QCOMPARE(ArchivioProva::Leggi(strZip), prima);
    }

    // An archive that is not on the floppy at all: the open fails as every verb's does.
    void nessunArchivioSulFloppy()
    {
        FloppyImages immagini(Percorso(QStringLiteral("vuoti")));
        UnitaDellUtente(immagini.blank(QStringLiteral("vuoto.img")));
        const auto esecuzione = Kerbo(QStringLiteral("?Sposta2HD?A:\\manca.zip?"), {});
        QCOMPARE(esecuzione.nUscita, 1);
        QCOMPARE(esecuzione.Righe(QStringLiteral("messaggio")),
                 QStringList{Messaggio(Testo::Stringa(Testo::ZipIlleggibile), "chiuso")});
    }
};

QTEST_MAIN(TestFloppyProcesso)
#include "tst_floppy_processo.moc"
