// The command asks for the program's name and suggested folder, asks before replacing a file and
// says how it went; its dialog's folder browser gives folders their trailing separator.

#include "BancoAutoestraente.h"
#include "CComandoAutoestraente.h"
#include "CCreaAutoExe.h"

#include <QLineEdit>
#include <QTest>

namespace {

// Flattens each dialog to kind|caption|text|answer, so that one comparison covers the number,
// order and content of all of them. The icon is not part of the line and has to be checked
// separately.
QStringList Righe(const QList<platform::ShownDialog>& aMostrati)
{
    QStringList aRighe;
    for (const platform::ShownDialog& mostrato : aMostrati)
        aRighe << mostrato.kind + QLatin1Char('|') + mostrato.caption + QLatin1Char('|') + mostrato.text +
                      QLatin1Char('|') + mostrato.answer;
    return aRighe;
}

// Reads back the folder field that follows the stub: four bytes of length, then the text. The
// folder goes to pCartella, and the size of the whole file is returned.
qint64 CartellaScritta(const QString& strExe, QByteArray* pCartella)
{
    const QByteArray file = ArchivioProva::Leggi(strExe);
    // Only the lowest byte of the length is read, which is enough for folders of up to 255 bytes.
    // The unsigned type keeps a value of 128 or more from turning negative.
    const auto nLunghezza = static_cast<unsigned char>(file.at(StubTrailer::StubSize));
    *pCartella = file.mid(StubTrailer::StubSize + 4, nLunghezza);
    return file.size();
}

}  // namespace

// Runs the command inside the test process against a user interface that takes its answers from a
// queue. A test opens an archive in the bench, queues the answers, calls Esegui and then compares
// the dialogs shown, the return value and the file on disk. Answers must be queued before the
// call, since the dialogs use them up while it runs. The folder browser tests skip the command and
// call the dialog's OnSfoglia directly.
class TestComandoAutoestraente : public QObject {
    Q_OBJECT
private slots:
    void defaultsAndSuccess();
    void answersChooseFileAndFolder();
    void existingFile_data();
    void existingFile();
    void cancelled();
    void failureIsReported();
    void aesArchiveIsRefusedBeforeAnything();
    void browsedFolderGetsSeparator_data();
    void browsedFolderGetsSeparator();
    void cancelledBrowserKeepsTheFolder();
};

void TestComandoAutoestraente::defaultsAndSuccess()
{
    BancoAutoestraente banco;
    QVERIFY(banco.Apri());
    // The first of these folders is what the dialog proposes as the suggested one.
    banco.contesto.m_strDirEstrai[0] = QStringLiteral("/home/utente/Recenti/");
    // One ok accepts both proposed values, the other closes the closing message.
    banco.Rispondi({QStringLiteral("ok"), QStringLiteral("ok")});

    QVERIFY(CComandoAutoestraente(banco.doc).Esegui());

    // The dialog's text is its two fields, program and folder, with a newline between them.
    QCOMPARE(Righe(banco.Mostrati()),
             QStringList({QStringLiteral("dialogo|Crea Zip Auto Scompattante|") + banco.Exe() +
                              QStringLiteral("\n/home/utente/Recenti/|ok"),
                          QStringLiteral("messaggio|Creato Auto Scompattante|L'autoscompattante è stato creato "
                                         "correttamente.|ok")}));
    // Success is shown with the warning icon too, so the icon cannot be used to tell it from a
    // failure.
    QCOMPARE(banco.Mostrati().at(1).icon, platform::MessageIcon::Warning);
    QByteArray cartella;
    CartellaScritta(banco.Exe(), &cartella);
    QCOMPARE(cartella, QByteArray("/home/utente/Recenti/"));
}

void TestComandoAutoestraente::answersChooseFileAndFolder()
{
    BancoAutoestraente banco;
    QVERIFY(banco.Apri());
    const QString strAltro = banco.Percorso(QStringLiteral("installa"));
    // A single answer fills both fields: the program's path up to the bar, the folder after it.
    banco.Rispondi({QStringLiteral("percorso:") + strAltro + QStringLiteral("|/opt/dati/")});

    QVERIFY(CComandoAutoestraente(banco.doc).Esegui());
    // The proposed name must stay unused once another has been given.
    QVERIFY(!QFileInfo::exists(banco.Exe()));
    QByteArray cartella;
    // 143624 is the stub's 143360 bytes plus 4 for the length and 260 for the folder field; the
    // archive follows at its full size.
    QCOMPARE(CartellaScritta(strAltro, &cartella), 143624 + QFileInfo(banco.Zip()).size());
    QCOMPARE(cartella, QByteArray("/opt/dati/"));
}

void TestComandoAutoestraente::existingFile_data()
{
    // risposte is the queue of answers, creato is both the expected return value and whether the
    // old file is replaced, and domande counts the overwrite questions.
    QTest::addColumn<QStringList>("risposte");
    QTest::addColumn<bool>("creato");
    QTest::addColumn<int>("domande");
    QTest::newRow("si replaces") << QStringList{QStringLiteral("ok"), QStringLiteral("si")} << true << 1;
    QTest::newRow("si-tutti replaces") << QStringList{QStringLiteral("ok"), QStringLiteral("si-tutti")} << true << 1;
    // Refusing leads back to the first dialog, not out of the command; annulla is then the answer
    // to that dialog.
    QTest::newRow("no keeps the dialog, annulla ends")
        << QStringList{QStringLiteral("ok"), QStringLiteral("no"), QStringLiteral("annulla")} << false << 1;
    // The second ok keeps the same name, whose file still exists, so the question comes up again:
    // two questions for four answers.
    QTest::newRow("no-nessuno keeps the dialog, then si")
        << QStringList{QStringLiteral("ok"), QStringLiteral("no-nessuno"), QStringLiteral("ok"), QStringLiteral("si")}
        << true << 2;
    // The only answer is spent on the first dialog, so the question gets none and must count as a
    // refusal.
    QTest::newRow("closing the question keeps the dialog") << QStringList{QStringLiteral("ok")} << false << 1;
}

void TestComandoAutoestraente::existingFile()
{
    QFETCH(QStringList, risposte);
    QFETCH(bool, creato);
    QFETCH(int, domande);
    BancoAutoestraente banco;
    QVERIFY(banco.Apri());
    // Lies under the proposed name, so that accepting it raises the question; the content shows
    // later whether it was replaced.
    ArchivioProva::Scrivi(banco.Exe(), "vecchio");
    banco.Rispondi(risposte);

    QCOMPARE(CComandoAutoestraente(banco.doc).Esegui(), creato);

    int nDomande = 0;
    for (const platform::ShownDialog& mostrato : banco.Mostrati())
        if (mostrato.caption == QStringLiteral("Attenzione !") && mostrato.kind == QStringLiteral("dialogo")) {
            // The error message has the same caption but the kind "messaggio", so caption and kind
            // are both needed to count questions alone.
            ++nDomande;
            QCOMPARE(mostrato.text, banco.Exe() + QStringLiteral("\nIl file esiste già. Vuoi sovrascriverlo ?"));
        }
    QCOMPARE(nDomande, domande);
    // The old content must be there exactly when the command returned false.
    QCOMPARE(ArchivioProva::Leggi(banco.Exe()) == "vecchio", !creato);
}

void TestComandoAutoestraente::cancelled()
{
    BancoAutoestraente banco;
    QVERIFY(banco.Apri());
    banco.Rispondi({QStringLiteral("annulla")});
    QVERIFY(!CComandoAutoestraente(banco.doc).Esegui());
    // Cancelling shows no message and asks nothing further.
    QCOMPARE(banco.Mostrati().size(), 1);
    QVERIFY(!QFileInfo::exists(banco.Exe()));
}

void TestComandoAutoestraente::failureIsReported()
{
    BancoAutoestraente banco;
    QVERIFY(banco.Apri());
    // The folder "manca" does not exist, so the program cannot be created; the second answer
    // closes the error message.
    banco.Rispondi({QStringLiteral("percorso:") + banco.Percorso(QStringLiteral("manca/x.exe")), QStringLiteral("ok")});

    QVERIFY(!CComandoAutoestraente(banco.doc).Esegui());
    QCOMPARE(Righe(banco.Mostrati()).constLast(),
             QStringLiteral("messaggio|Attenzione !|Impossibile creare l'eseguibile|ok"));
    QCOMPARE(banco.Mostrati().constLast().icon, platform::MessageIcon::Warning);
    // A failure must leave the user's archive open in the document.
    QVERIFY(banco.doc.ZipAncoraAperto());
}

// The stub reads no AES entry: the command says so and writes nothing, not even asking for a name.
void TestComandoAutoestraente::aesArchiveIsRefusedBeforeAnything()
{
    BancoAutoestraente banco;
    QVERIFY(ArchivioProva::Crea(banco.Zip(), BancoAutoestraente::VociTipiche(), QStringLiteral("segreta"), {}, true));
    QVERIFY(banco.ApriEsistente());
    // More answers than the refusal needs: if the name dialog did appear, it would be accepted and
    // show up in the list compared below.
    banco.Rispondi({QStringLiteral("ok"), QStringLiteral("ok")});

    QVERIFY(!CComandoAutoestraente(banco.doc).Esegui());
    QCOMPARE(Righe(banco.Mostrati()),
             QStringList{QStringLiteral("messaggio|Attenzione !|L'autoscompattante non sa estrarre i file cifrati con "
                                        "AES che questo Zip contiene: l'eseguibile non può essere creato.|ok")});
    QVERIFY(!QFileInfo::exists(banco.Exe()));
    // The document refuses as well when it is called without the command in front of it.
    QVERIFY(!banco.doc.CreaAutoscompattante(banco.Exe(), {}));
    QVERIFY(!QFileInfo::exists(banco.Exe()));
}

void TestComandoAutoestraente::browsedFolderGetsSeparator_data()
{
    QTest::addColumn<QString>("scelta");
    QTest::addColumn<QString>("attesa");
    // A separator is added only where none is there: "/srv/dati" gains one, while "/" must not
    // become "//".
    QTest::newRow("folder") << QStringLiteral("/srv/dati") << QStringLiteral("/srv/dati/");
    QTest::newRow("root stays") << QStringLiteral("/") << QStringLiteral("/");
    QTest::newRow("already ends with one") << QStringLiteral("/srv/dati/") << QStringLiteral("/srv/dati/");
}

void TestComandoAutoestraente::browsedFolderGetsSeparator()
{
    QFETCH(QString, scelta);
    QFETCH(QString, attesa);
    AmbienteProva ambiente;
    ambiente.ui.addAnswer(QStringLiteral("percorso:") + scelta);
    QString strNome = QStringLiteral("/srv/a.exe");
    // Differs from every expected result, so a chosen folder that was not taken over would be
    // noticed.
    QString strCartella = QStringLiteral("/prima/");
    CCreaAutoExe dialogo(&strNome, &strCartella);
    dialogo.OnSfoglia();
    QCOMPARE(dialogo.Cartella(), attesa);
    // The browser is the first thing shown, because the dialog itself is never run here.
    QCOMPARE(ambiente.ui.shown().constFirst().kind, QStringLiteral("cartella"));
    QCOMPARE(ambiente.ui.shown().constFirst().caption, QStringLiteral("Scegli la cartella in cui estrarre lo Zip"));
}

void TestComandoAutoestraente::cancelledBrowserKeepsTheFolder()
{
    AmbienteProva ambiente;
    ambiente.ui.addAnswer(QStringLiteral("annulla"));
    QString strNome = QStringLiteral("/srv/a.exe");
    QString strCartella = QStringLiteral("/prima/");
    CCreaAutoExe dialogo(&strNome, &strCartella);
    dialogo.OnSfoglia();
    // The earlier folder stays exactly as it was, with its single separator.
    QCOMPARE(dialogo.Cartella(), QStringLiteral("/prima/"));
}

QTEST_MAIN(TestComandoAutoestraente)
#include "tst_comando_autoestraente.moc"
