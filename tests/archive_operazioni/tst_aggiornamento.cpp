// An entry opened with its program and put back: the view command's copy is watched, a save of
// the program asks whether to update the archive (answered by script, as in an unattended run),
// and on "Sì" the entry is replaced in place, its method and encryption kept, every other entry
// byte for byte; the refusals, the questions once per change, and the end of the watch.

#include "AmbienteProva.h"
#include "Archive.h"
#include "ArchivioProva.h"
#include "CComandoVisualizza.h"
#include "CContestoApplicazione.h"
#include "CCopieInModifica.h"
#include "CKerboDoc.h"
#include "COperazioneApertura.h"
#include "COperazioneEliminazione.h"
#include "RecoveryTestSupport.h"
#include "StringTable.h"
#include "ZipTestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <memory>

namespace {

const QString password = QStringLiteral("segreto");
const QByteArray nuovo = QByteArrayLiteral("scritto dal programma, più lungo di prima\n");

enum class Tipo { Compresso, Memorizzato, Cifrato, Aes };

QString Domanda(const QString& strNome)
{
    return QStringLiteral("Il file %1 è stato modificato. Vuoi aggiornarlo nello Zip?").arg(strNome);
}

// Each entry's local header and data as they lie in the file, by name.
QMap<QString, QByteArray> VociGrezze(const QByteArray& archivio)
{
    QMap<QString, QByteArray> voci;
    for (const qsizetype nCentrale : RecoveryTestSupport::centralHeaders(archivio)) {
        const auto campo16 = [&](qsizetype n) { return qFromLittleEndian<quint16>(archivio.constData() + n); };
        const auto campo32 = [&](qsizetype n) { return qFromLittleEndian<quint32>(archivio.constData() + n); };
        const QString strNome = QString::fromUtf8(archivio.mid(nCentrale + 46, campo16(nCentrale + 28)));
        const qsizetype nLocale = campo32(nCentrale + 42);
        const qsizetype nFine = RecoveryTestSupport::dataOffset(archivio, nLocale) + campo32(nCentrale + 20);
        voci.insert(strNome, archivio.mid(nLocale, nFine - nLocale));
    }
    return voci;
}

struct BancoAggiornamento {
    AmbienteProva ambiente;
    CContestoApplicazione contesto;
    QTemporaryDir cartella;
    CKerboDoc doc;
    std::unique_ptr<CCopieInModifica> pCopie = std::make_unique<CCopieInModifica>(doc);

    BancoAggiornamento()
    {
        contesto.ImpostaCartellaTemporanea(cartella.filePath(QStringLiteral("temp")));
        ambiente.shell.setAssociatedSuffixes({QStringLiteral("txt")});
        doc.ImpostaCopieInModifica(pCopie.get());
    }
    ~BancoAggiornamento() { doc.ImpostaCopieInModifica(nullptr); }
    BancoAggiornamento(const BancoAggiornamento&) = delete;
    BancoAggiornamento& operator=(const BancoAggiornamento&) = delete;

    QString Zip() const { return cartella.filePath(QStringLiteral("archivio/a.zip")); }
    QString Copia() const { return contesto.CartellaTemporanea() + QStringLiteral("/testo.txt"); }

    // "primo.bin", "testo.txt" (the one edited, of the kind given) and "ultimo.bin".
    bool Apri(Tipo tipo = Tipo::Compresso)
    {
        QDir().mkpath(QFileInfo(Zip()).absolutePath());
        const int nLivello = tipo == Tipo::Memorizzato ? 0 : 6;
        const QList<VoceProva> aVoci = {{"primo.bin", ZipTestSupport::randomBytes(5000, 1)},
                                        {"testo.txt", "il testo di prima\n", {}, nLivello},
                                        {"ultimo.bin", ZipTestSupport::randomBytes(7000, 2)}};
        const bool bCifrato = tipo == Tipo::Cifrato || tipo == Tipo::Aes;
        if (!ArchivioProva::Crea(Zip(), aVoci, bCifrato ? password : QString(), {}, tipo == Tipo::Aes))
            return false;
        if (!COperazioneApertura::ApriDocumento(doc, contesto, Zip()))
            return false;
        // As the password dialog leaves it: typed once, handed to the archive.
        if (bCifrato) {
            doc.ImpostaPassword(password);
            doc.ApplicaPassword();
        }
        return true;
    }
    // The view command on the entry, as a double click gives it.
    void Guarda(int nIndice = 1) { CComandoVisualizza(doc).Visualizza({nIndice}); }
    qsizetype Domande() const
    {
        qsizetype nDomande = 0;
        for (const platform::ShownDialog& mostrato : ambiente.ui.shown())
            nDomande += mostrato.text.endsWith(QStringLiteral("Vuoi aggiornarlo nello Zip?")) ? 1 : 0;
        return nDomande;
    }
    QByteArray Voce(const QString& strNome) const
    {
        zip::Archive archivio;
        archivio.setPassword(password.toStdString());
        archivio.open(Zip().toStdString(), zip::OpenMode::readOnly);
        return ZipTestSupport::entriesInMemory(archivio).value(strNome);
    }
    const zip::EntryInfo* Info(const QString& strNome) const
    {
        for (int i = 0; i < doc.NumeroFile(); ++i)
            if (doc.NomeVoce(i) == strNome)
                return doc.Voce(i);
        return nullptr;
    }
};

// What a program does when it saves the copy: writes it in place.
void Salva(const QString& strCopia, const QByteArray& contenuto)
{
    ArchivioProva::Scrivi(strCopia, contenuto);
}

}  // namespace

class TestAggiornamento : public QObject {
    Q_OBJECT

private slots:
    void rimessaNelloZip_data();
    void rimessaNelloZip();
    void salvataggioConRinomina();
    void unaDomandaPerModifica();
    void rifiutata_data();
    void rifiutata();
    void voceSpostataDaUnEliminazione();
    void voceNonPiuNelloZip();
    void finestraChiusaNonOsservaPiu();
    void nuovaVisualizzazioneNonConta();
    void stessoNomeDaUnAltroZip();
};

void TestAggiornamento::rimessaNelloZip_data()
{
    QTest::addColumn<Tipo>("tipo");
    QTest::newRow("compresso") << Tipo::Compresso;
    QTest::newRow("memorizzato") << Tipo::Memorizzato;
    QTest::newRow("cifrato") << Tipo::Cifrato;
    QTest::newRow("AES") << Tipo::Aes;
}

// "Sì": the entry holds what the program wrote, compressed and encrypted as before; the other
// entries are the same bytes in the file, and the document shows the new entry.
void TestAggiornamento::rimessaNelloZip()
{
    QFETCH(Tipo, tipo);
    BancoAggiornamento banco;
    QVERIFY(banco.Apri(tipo));
    const zip::EntryInfo prima = *banco.Info("testo.txt");
    const QMap<QString, QByteArray> grezzePrima = VociGrezze(ArchivioProva::Leggi(banco.Zip()));
    banco.Guarda();
    QCOMPARE(banco.ambiente.shell.requests().size(), 1);
    QCOMPARE(banco.pCopie->Osservate(), QStringList{banco.Copia()});

    banco.ambiente.ui.addAnswer(QStringLiteral("si"));
    Salva(banco.Copia(), nuovo);
    QTRY_COMPARE_WITH_TIMEOUT(banco.Domande(), qsizetype(1), 5000);
    QCOMPARE(banco.ambiente.ui.shown().last().text, Domanda("testo.txt"));

    QCOMPARE(banco.Voce("testo.txt"), nuovo);
    const zip::EntryInfo dopo = *banco.Info("testo.txt");
    QCOMPARE(dopo.uncompressedSize, std::uint64_t(nuovo.size()));
    QCOMPARE(dopo.compression(), prima.compression());
    QCOMPARE(dopo.isEncrypted(), prima.isEncrypted());
    QCOMPARE(dopo.isAes(), prima.isAes());
    const QMap<QString, QByteArray> grezzeDopo = VociGrezze(ArchivioProva::Leggi(banco.Zip()));
    for (const char* altra : {"primo.bin", "ultimo.bin"})
        QVERIFY2(grezzeDopo.value(altra) == grezzePrima.value(altra), altra);
    QVERIFY(banco.doc.ZipAperto());
    QCOMPARE(banco.doc.NumeroFile(), 3);
    if (tipo != Tipo::Aes) {
        const QString strGiudizio = RecoveryTestSupport::peerVerdict(banco.Zip(), password);
        QVERIFY2(strGiudizio.isEmpty(), qPrintable(strGiudizio));
    }
}

// A program that writes a new file and renames it over the copy is heard as well.
void TestAggiornamento::salvataggioConRinomina()
{
    BancoAggiornamento banco;
    QVERIFY(banco.Apri());
    banco.Guarda();
    banco.ambiente.ui.addAnswer(QStringLiteral("si"));
    const QString strTemporaneo = banco.Copia() + QStringLiteral(".swp");
    Salva(strTemporaneo, nuovo);
    QVERIFY(QFile::remove(banco.Copia()));
    QVERIFY(QFile::rename(strTemporaneo, banco.Copia()));
    QTRY_COMPARE_WITH_TIMEOUT(banco.Domande(), qsizetype(1), 5000);
    QCOMPARE(banco.Voce("testo.txt"), nuovo);

    // The watch goes on on the new file.
    banco.ambiente.ui.addAnswer(QStringLiteral("si"));
    Salva(banco.Copia(), "ancora\n");
    QTRY_COMPARE_WITH_TIMEOUT(banco.Domande(), qsizetype(2), 5000);
    QCOMPARE(banco.Voce("testo.txt"), QByteArray("ancora\n"));
}

// Writes in quick succession are one save and ask once; each later save asks again, "No" too
// leaving the archive as it is.
void TestAggiornamento::unaDomandaPerModifica()
{
    BancoAggiornamento banco;
    QVERIFY(banco.Apri());
    const QByteArray prima = ArchivioProva::Leggi(banco.Zip());
    banco.Guarda();
    banco.ambiente.ui.addAnswer(QStringLiteral("no"));
    for (int i = 0; i < 3; ++i) {
        Salva(banco.Copia(), nuovo + QByteArray::number(i));
        QTest::qWait(30);
    }
    QTRY_COMPARE_WITH_TIMEOUT(banco.Domande(), qsizetype(1), 5000);
    QTest::qWait(1000);
    QCOMPARE(banco.Domande(), qsizetype(1));
    QCOMPARE(ArchivioProva::Leggi(banco.Zip()), prima);

    banco.ambiente.ui.addAnswer(QStringLiteral("si"));
    Salva(banco.Copia(), nuovo);
    QTRY_COMPARE_WITH_TIMEOUT(banco.Domande(), qsizetype(2), 5000);
    QCOMPARE(banco.Voce("testo.txt"), nuovo);
}

void TestAggiornamento::rifiutata_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<int>("didascalia");
    QTest::addColumn<int>("testo");
    QTest::newRow("sola lettura") << "sola lettura" << 61322 << 61321;
    QTest::newRow("più dischi") << "più dischi" << 61279 << 61278;
}

// An archive that takes no change says why, after the question, and stays as it is.
void TestAggiornamento::rifiutata()
{
    QFETCH(QString, caso);
    QFETCH(int, didascalia);
    QFETCH(int, testo);
    BancoAggiornamento banco;
    if (caso == "sola lettura") {
        QVERIFY(banco.Apri());
        banco.doc.ImpostaAttributi(CKerboDoc::AttributoSolaLettura);
    } else {
        if (ZipTestSupport::tool("zip").isEmpty())
            QSKIP("zip is not installed");
        const QString strCartella = banco.cartella.filePath(QStringLiteral("sorgente"));
        ArchivioProva::Scrivi(strCartella + "/testo.txt", "il testo di prima\n");
        ArchivioProva::Scrivi(strCartella + "/grande.bin", ZipTestSupport::randomBytes(200000, 3));
        QDir().mkpath(QFileInfo(banco.Zip()).absolutePath());
        QCOMPARE(ZipTestSupport::run(ZipTestSupport::tool("zip"),
                                     {"-q", "-s", "64k", banco.Zip(), "testo.txt", "grande.bin"}, strCartella)
                     .exitCode,
                 0);
        QVERIFY(COperazioneApertura::ApriDocumento(banco.doc, banco.contesto, banco.Zip()));
        QVERIFY(banco.doc.SuPiuDischi());
    }
    const QMap<QString, QByteArray> prima = ZipTestSupport::treeContents(QFileInfo(banco.Zip()).absolutePath());
    banco.Guarda(caso == "sola lettura" ? 1 : 0);
    banco.ambiente.ui.addAnswer(QStringLiteral("si"));
    Salva(banco.Copia(), nuovo);
    QTRY_COMPARE_WITH_TIMEOUT(banco.Domande(), qsizetype(1), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(banco.ambiente.ui.shown().last().text, StringTable::kerbo().text(testo), 5000);
    QCOMPARE(banco.ambiente.ui.shown().last().caption, StringTable::kerbo().text(didascalia));
    QVERIFY(ZipTestSupport::treeContents(QFileInfo(banco.Zip()).absolutePath()) == prima);
}

// A delete before the save moved the entry: the copy still goes to its own entry.
void TestAggiornamento::voceSpostataDaUnEliminazione()
{
    BancoAggiornamento banco;
    QVERIFY(banco.Apri());
    banco.Guarda();
    banco.ambiente.ui.addAnswer(QStringLiteral("si"));
    COperazioneEliminazione(banco.doc, banco.contesto).Esegui({0}, COperazioneEliminazione::Conferma::NonChiedere);
    QCOMPARE(banco.doc.NomeVoce(0), QStringLiteral("testo.txt"));
    const QByteArray ultimo = VociGrezze(ArchivioProva::Leggi(banco.Zip())).value("ultimo.bin");
    banco.ambiente.ui.addAnswer(QStringLiteral("si"));
    Salva(banco.Copia(), nuovo);
    QTRY_COMPARE_WITH_TIMEOUT(banco.Domande(), qsizetype(1), 5000);
    QCOMPARE(banco.Voce("testo.txt"), nuovo);
    QCOMPARE(VociGrezze(ArchivioProva::Leggi(banco.Zip())).value("ultimo.bin"), ultimo);
}

// The entry deleted since: nothing to put the copy into, and that is said instead of asking.
void TestAggiornamento::voceNonPiuNelloZip()
{
    BancoAggiornamento banco;
    QVERIFY(banco.Apri());
    banco.Guarda();
    banco.ambiente.ui.addAnswer(QStringLiteral("si"));
    COperazioneEliminazione(banco.doc, banco.contesto).Esegui({1}, COperazioneEliminazione::Conferma::NonChiedere);
    const QByteArray prima = ArchivioProva::Leggi(banco.Zip());
    const qsizetype nPrima = banco.ambiente.ui.shown().size();
    Salva(banco.Copia(), nuovo);
    QTRY_COMPARE_WITH_TIMEOUT(banco.ambiente.ui.shown().size(), nPrima + 1, 5000);
    QCOMPARE(banco.ambiente.ui.shown().last().text,
             QStringLiteral("Il file testo.txt è stato modificato, ma non è più nello Zip: la copia modificata non può "
                            "esservi rimessa."));
    QCOMPARE(banco.Domande(), qsizetype(0));
    QCOMPARE(ArchivioProva::Leggi(banco.Zip()), prima);
}

// Closing the archive window ends the watch of its copies: a save then asks nothing.
void TestAggiornamento::finestraChiusaNonOsservaPiu()
{
    BancoAggiornamento banco;
    QVERIFY(banco.Apri());
    banco.Guarda();
    banco.doc.ImpostaCopieInModifica(nullptr);
    banco.pCopie.reset();
    Salva(banco.Copia(), nuovo);
    QTest::qWait(1200);
    QVERIFY(banco.ambiente.ui.shown().isEmpty());
}

// Viewing the entry again writes the copy anew: that is Kerbo's, not the program's, and asks
// nothing.
void TestAggiornamento::nuovaVisualizzazioneNonConta()
{
    BancoAggiornamento banco;
    QVERIFY(banco.Apri());
    banco.Guarda();
    QTest::qWait(100);
    banco.Guarda();
    QTest::qWait(1200);
    QVERIFY(banco.ambiente.ui.shown().isEmpty());
    QCOMPARE(banco.ambiente.shell.requests().size(), 2);
}

// Another archive's window views an entry of the same name: the copy is now that archive's, the
// first window asks nothing, and a save goes to the second archive only.
void TestAggiornamento::stessoNomeDaUnAltroZip()
{
    BancoAggiornamento banco;
    QVERIFY(banco.Apri());
    const QByteArray primo = ArchivioProva::Leggi(banco.Zip());
    banco.Guarda();
    const QString strAltro = banco.cartella.filePath(QStringLiteral("altro.zip"));
    QVERIFY(ArchivioProva::Crea(strAltro, {{"testo.txt", "dell'altro\n"}}));
    CKerboDoc altro;
    CCopieInModifica copieAltro(altro);
    altro.ImpostaCopieInModifica(&copieAltro);
    QVERIFY(COperazioneApertura::ApriDocumento(altro, banco.contesto, strAltro));
    CComandoVisualizza(altro).Visualizza({0});
    QCOMPARE(ArchivioProva::Leggi(banco.Copia()), QByteArray("dell'altro\n"));
    QTest::qWait(1000);
    QVERIFY(banco.ambiente.ui.shown().isEmpty());
    QVERIFY(banco.pCopie->Osservate().isEmpty());

    banco.ambiente.ui.addAnswer(QStringLiteral("si"));
    Salva(banco.Copia(), nuovo);
    QTRY_COMPARE_WITH_TIMEOUT(banco.Domande(), qsizetype(1), 5000);
    QCOMPARE(ArchivioProva::Leggi(banco.Zip()), primo);
    zip::Archive letto;
    letto.open(strAltro.toStdString(), zip::OpenMode::readOnly);
    QCOMPARE(ZipTestSupport::entriesInMemory(letto).value("testo.txt"), nuovo);
    altro.ImpostaCopieInModifica(nullptr);
}

QTEST_MAIN(TestAggiornamento)
#include "tst_aggiornamento.moc"
