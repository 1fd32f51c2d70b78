// An operation in a run that shows no window asks what the windows ask, with the same texts and
// answers, records the same, and leaves the same files, without one widget: the overwrite
// question, the password and its note, and "Annulla" pressed by an answer.

#include "AmbienteProva.h"
#include "ArchivioProva.h"
#include "CAvvertimentoPasswordSenzaFinestra.h"
#include "CContestoApplicazione.h"
#include "CInterazioneSenzaFinestre.h"
#include "CKerboDoc.h"
#include "COperazioneEstrazione.h"
#include "ProfileStore.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every widget shown while it lives.
class ContaFinestre : public QObject {
public:
    // The filter sits on the application object, so it sees the events of widgets the operation
    // creates on its own, which the test has no pointer to.
    ContaFinestre() { qApp->installEventFilter(this); }
    ~ContaFinestre() override { qApp->removeEventFilter(this); }
    ContaFinestre(const ContaFinestre&) = delete;
    ContaFinestre& operator=(const ContaFinestre&) = delete;

    bool eventFilter(QObject* pOggetto, QEvent* pEvento) override
    {
        // Child widgets get Show events as well, so the total is not the number of windows. The
        // tests rely only on zero against more than zero.
        if (pEvento->type() == QEvent::Show && pOggetto->isWidgetType())
            ++m_nMostrate;
        // Returning false lets the event go on to its receiver, so counting does not change how
        // the dialogs behave.
        return false;
    }
    int m_nMostrate = 0;
};

struct Esito {
    bool bRiuscita = false;
    bool bAnnullata = false;
    QStringList aMostrati;  // kind, caption, text and answer of each, one line each
    QMap<QString, QByteArray> contenuto;
    int nFinestre = 0;
};

// Keys are paths relative to the folder, such as "d/c.txt", and the map keeps them sorted, so two
// runs compare equal whatever order the disk lists the files in. Hidden files count too, so a
// leftover dot file would show up as a difference. Empty folders are not recorded.
QMap<QString, QByteArray> Contenuto(const QString& strCartella)
{
    QMap<QString, QByteArray> contenuto;
    QDirIterator it(strCartella, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString strFile = it.next();
        contenuto.insert(QDir(strCartella).relativeFilePath(strFile), ArchivioProva::Leggi(strFile));
    }
    return contenuto;
}

// The two front ends over the same archive and the same folder as it was.
struct BancoSenzaFinestre {
    QTemporaryDir cartella;
    QString Zip() const { return cartella.filePath(QStringLiteral("a.zip")); }
    QString Uscita() const { return cartella.filePath(QStringLiteral("uscita")); }

    // Runs one extraction from a known starting state and gathers what can be compared: messages,
    // result, files and widgets shown. Calling it twice with the same arguments except bFinestre
    // must give the same Esito apart from nFinestre.
    Esito Estrai(bool bFinestre, const QStringList& aRisposte, const QStringList& aEsistenti, bool bNota)
    {
        Esito esito;
        AmbienteProva ambiente;
        if (bNota)
            platform::ProfileStore().writeProfileInt(QStringLiteral("Impostazioni"),
                                                     QStringLiteral("AvvertimentoPassword"), 1);
        // Without this the second run would find the files of the first and be asked about
        // overwriting them.
        QDir(Uscita()).removeRecursively();
        // The old text "vecchio" differs from each entry's data, so the contents read back later
        // tell a replaced file from a kept one.
        for (const QString& strEsistente : aEsistenti)
            ArchivioProva::Scrivi(QDir(Uscita()).filePath(strEsistente), "vecchio");
        for (const QString& strRisposta : aRisposte)
            ambiente.ui.addAnswer(strRisposta);
        CContestoApplicazione contesto;
        CInterazioneSenzaFinestre senzaFinestre;
        CKerboDoc doc;
        // With windows the document keeps the interaction it was built with. The other one is
        // passed by address and is declared before doc, so it outlives it.
        if (!bFinestre)
            doc.ImpostaInterazione(&senzaFinestre);
        COperazioneEstrazione::Richiesta richiesta;
        richiesta.strArchivio = Zip();
        richiesta.strDestinazione = Uscita();
        richiesta.rapporto = COperazioneEstrazione::Rapporto::Completo;
        {
            ContaFinestre finestre;
            const CEsitoOperazione fatto = COperazioneEstrazione(doc, contesto).Esegui(richiesta);
            esito.nFinestre = finestre.m_nMostrate;
            esito.bRiuscita = fatto.Riuscita();
            esito.bAnnullata = fatto.Annullata();
        }
        for (const platform::ShownDialog& mostrato : ambiente.ui.shown())
            esito.aMostrati << platform::UnattendedUiService::transcriptLine(mostrato);
        esito.contenuto = Contenuto(Uscita());
        // Adds the state the note is left in to the transcript, so the comparison also covers
        // whether the answer was remembered, not just what was shown.
        if (bNota)
            esito.aMostrati << QStringLiteral("nota ancora: %1").arg(CAvvertimentoPasswordSenzaFinestra::DaMostrare());
        return esito;
    }
};

}  // namespace

class TestSenzaFinestre : public QObject {
    Q_OBJECT
private slots:
    void stesseDomandeStessiFile_data();
    void stesseDomandeStessiFile();
    void annullataSenzaFinestre();
    void annullataAlPunto();
};

void TestSenzaFinestre::stesseDomandeStessiFile_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("esistenti");
    QTest::addColumn<QStringList>("risposte");
    QTest::addColumn<bool>("nota");
    const QStringList aDue{QStringLiteral("b.txt"), QStringLiteral("d/c.txt")};
    // Two existing files with one answer each: b.txt and d/c.txt. The rows with a single answer
    // "si-tutti" or "no-nessuno" check that it serves for both.
    QTest::newRow("sì, poi no") << QString() << aDue << QStringList{"si", "no"} << false;
    QTest::newRow("sì a tutti") << QString() << aDue << QStringList{"si-tutti"} << false;
    QTest::newRow("no a nessuno") << QString() << aDue << QStringList{"no-nessuno"} << false;
    // Nothing is queued here, so both runs must fall back on the same default answer.
    QTest::newRow("nessuna risposta") << QString() << aDue << QStringList{} << false;
    QTest::newRow("password") << "segreta" << QStringList{} << QStringList{"testo:segreta"} << false;
    QTest::newRow("password sbagliata") << "segreta" << QStringList{} << QStringList{"testo:altra", "ok"} << false;
    QTest::newRow("password chiusa") << "segreta" << QStringList{} << QStringList{"annulla"} << false;
    QTest::newRow("la nota, tolta") << "segreta" << QStringList{} << QStringList{"testo:segreta", "ok casella:1"}
                                    << true;
    QTest::newRow("la nota, tenuta") << "segreta" << QStringList{} << QStringList{"testo:segreta", "ok"} << true;
}

void TestSenzaFinestre::stesseDomandeStessiFile()
{
    QFETCH(QString, password);
    QFETCH(QStringList, esistenti);
    QFETCH(QStringList, risposte);
    QFETCH(bool, nota);
    BancoSenzaFinestre banco;
    // a.txt is not among the existing files of any row, so it is the entry that raises no
    // overwrite question. d/c.txt covers a file in a subfolder.
    QVERIFY(ArchivioProva::Crea(banco.Zip(),
                                {VoceProva(QStringLiteral("a.txt"), "uno"), VoceProva(QStringLiteral("b.txt"), "due"),
                                 VoceProva(QStringLiteral("d/c.txt"), "tre")},
                                password));

    const Esito conFinestre = banco.Estrai(true, risposte, esistenti, nota);
    const Esito senzaFinestre = banco.Estrai(false, risposte, esistenti, nota);
    // Proves that the counter does notice widgets; without it the zero expected on the next line
    // could come from a filter that sees nothing.
    QVERIFY(conFinestre.nFinestre > 0);
    QCOMPARE(senzaFinestre.nFinestre, 0);
    QCOMPARE(senzaFinestre.aMostrati, conFinestre.aMostrati);
    QCOMPARE(senzaFinestre.bRiuscita, conFinestre.bRiuscita);
    QCOMPARE(senzaFinestre.contenuto, conFinestre.contenuto);
    // Two empty transcripts would also compare equal, so at least one question must have been
    // recorded.
    QVERIFY(!conFinestre.aMostrati.isEmpty());
}

// "interrompi" presses the counted wait dialog's "Annulla" as it presses the real one: the same
// record, and only whole files.
void TestSenzaFinestre::annullataSenzaFinestre()
{
    BancoSenzaFinestre banco;
    QList<VoceProva> aVoci;
    // Sixteen entries of 1 MiB, "00.bin" to "15.bin", each filled with its own letter from 'a' to
    // 'p', so that a file's name alone tells what it must contain.
    for (int i = 0; i < 16; ++i)
        aVoci << VoceProva(QStringLiteral("%1.bin").arg(i, 2, 10, QLatin1Char('0')), QByteArray(1 << 20, char('a' + i)),
                           {}, 0);
    QVERIFY(ArchivioProva::Crea(banco.Zip(), aVoci));

    const Esito conFinestre = banco.Estrai(true, {QStringLiteral("interrompi")}, {}, false);
    const Esito senzaFinestre = banco.Estrai(false, {QStringLiteral("interrompi")}, {}, false);
    QCOMPARE(senzaFinestre.nFinestre, 0);
    QVERIFY(senzaFinestre.bAnnullata);
    QCOMPARE(senzaFinestre.aMostrati, conFinestre.aMostrati);
    // The fields are kind, caption, text and answer, separated by tabs. The text is empty, hence
    // the two tabs in a row, and "interrompi" without a number is recorded as "interrompi:0".
    QCOMPARE(senzaFinestre.aMostrati,
             QStringList{QStringLiteral("attesa\tLumvane Kerbo : Lavori in Corso\t\tinterrompi:0")});
    QVERIFY(senzaFinestre.contenuto.size() < aVoci.size());
    // "03.bin" gives 3 and so a full MiB of 'd'. A file cut short by the cancel would fail on its
    // length.
    for (auto it = senzaFinestre.contenuto.cbegin(); it != senzaFinestre.contenuto.cend(); ++it)
        QCOMPARE(it.value(), QByteArray(1 << 20, char('a' + it.key().left(2).toInt())));
}

// The point of "interrompi:N" is the work done last reported, in whole per cent; each wait
// starts afresh.
void TestSenzaFinestre::annullataAlPunto()
{
    AmbienteProva ambiente;
    ambiente.ui.addAnswer(QStringLiteral("interrompi:50"));
    CInterazioneSenzaFinestre interazione;
    QVERIFY(!interazione.Annullata());
    interazione.IniziaAttesa();
    // 499 of 1000 is 49.9 per cent, which counts as 49 and stays below 50. Rounding to the nearest
    // would cancel here.
    interazione.Avanzamento({499, 1000, QStringLiteral("a.bin")});
    QVERIFY(!interazione.Annullata());
    // A second wait opened inside the first. Its 1 of 2 is exactly 50 per cent, and reaching the
    // point is enough to cancel.
    interazione.IniziaAttesa();
    interazione.Avanzamento({1, 2, QStringLiteral("b.bin")});
    QVERIFY(interazione.Annullata());
    // Closes only the inner wait: the outer one is still open, so the cancel must stay visible to
    // the code around it. The next FineAttesa closes the last wait and clears it.
    interazione.FineAttesa();
    QVERIFY(interazione.Annullata());
    interazione.FineAttesa();
    QVERIFY(!interazione.Annullata());
    interazione.IniziaAttesa();
    QVERIFY(!interazione.Annullata());
    interazione.FineAttesa();
    // Three calls to IniziaAttesa leave a single record, that of the wait which was cancelled.
    QCOMPARE(ambiente.Mostrati(QStringLiteral("attesa")),
             QStringList{QStringLiteral("Lumvane Kerbo : Lavori in Corso")});
}

QTEST_MAIN(TestSenzaFinestre)
#include "tst_senza_finestre.moc"
