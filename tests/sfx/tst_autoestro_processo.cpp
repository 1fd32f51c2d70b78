// The real self-extractor, run unattended from a self-extracting file that Kerbo wrote.

#include "BancoAutoestraente.h"
#include "KerboReale.h"

#include <QDir>
#include <QTest>

#include <sys/stat.h>

// Writes self-extracting files through the document, runs them with a prepared list of answers and
// judges each run by exit code, transcript and the files on disk. Every test first builds the
// program in the bench's own folder, then starts it with the answers in the order in which the
// dialogs and messages will ask for them. A transcript line holds tab-separated fields: kind,
// caption, text and answer. A dialog that finds no answer left counts as closed, which some tests
// use to end the run.
class TestAutoestroProcesso : public QObject {
    Q_OBJECT
private slots:
    void extractsBelowTheDestination_data();
    void extractsBelowTheDestination();
    void esciExtractsNothing();
    void damagedArchiveGivesAClearMessage();
    void encryptedArchiveAsksForThePassword_data();
    void encryptedArchiveAsksForThePassword();
    void foldersMadeOnDosFollowTheUmask();
};

namespace {

const QString Successo = QStringLiteral("Operazione eseguita con successo.");

// The transcript writes a backslash twice.
QString Trascritto(QString strTesto)
{
    return strTesto.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
}

bool CreaAutoestraente(BancoAutoestraente& banco, const QString& strCartella)
{
    // The archive has to be open before the document can write it out; if Apri fails, nothing is
    // written and the caller's QVERIFY stops the test.
    return banco.Apri() && banco.doc.CreaAutoscompattante(banco.Exe(), strCartella);
}

}  // namespace

void TestAutoestroProcesso::extractsBelowTheDestination_data()
{
    // suggerita is stored in the program, risposta answers its folder dialog and destinazione is
    // where the files must appear. An @ stands for the bench's folder, whose path is known only
    // once the test runs.
    QTest::addColumn<QString>("suggerita");
    QTest::addColumn<QString>("risposta");
    QTest::addColumn<QString>("destinazione");
    // The typed folder replaces the suggested one, so a drive-letter path can be suggested without
    // ever being used.
    QTest::newRow("a folder typed in") << QStringLiteral("C:\\Out\\") << QStringLiteral("percorso:@/Scelta")
                                       << QStringLiteral("@/Scelta");
    QTest::newRow("the suggested folder")
        << QStringLiteral("@/Suggerita/") << QStringLiteral("ok") << QStringLiteral("@/Suggerita/");
}

void TestAutoestroProcesso::extractsBelowTheDestination()
{
    QFETCH(QString, suggerita);
    QFETCH(QString, risposta);
    QFETCH(QString, destinazione);
    BancoAutoestraente banco;
    const QString strBase = banco.cartella.path();
    // These are the test's own copies of the row, so the substitution does not touch the table.
    // "percorso:@/Scelta" becomes "percorso:" plus the bench's path plus "/Scelta".
    suggerita.replace(QLatin1Char('@'), strBase);
    risposta.replace(QLatin1Char('@'), strBase);
    destinazione.replace(QLatin1Char('@'), strBase);
    QVERIFY(CreaAutoestraente(banco, suggerita));
    banco.doc.Chiudi();

    // The first answer goes to the folder dialog, the second closes the success message.
    const EsecuzioneKerbo esecuzione = EseguiKerbo(banco.Exe(), {}, {risposta, QStringLiteral("ok")});

    QCOMPARE(esecuzione.nUscita, 0);
    const QDir uscita(destinazione);
    QCOMPARE(ArchivioProva::Leggi(uscita.filePath(QStringLiteral("leggimi.txt"))), QByteArray("Buongiorno\n"));
    // The archive lists docs/ but has no entry for docs/img/, so extraction has to make that
    // folder for the sake of the file in it.
    QCOMPARE(ArchivioProva::Leggi(uscita.filePath(QStringLiteral("docs/img/logo.bin"))), QByteArray(3000, 'x'));
    QCOMPARE(ArchivioProva::Leggi(uscita.filePath(QStringLiteral("docs/nota.txt"))), QByteArray("nota"));
    // Guards the at(0) below, which needs a line to exist.
    QVERIFY(esecuzione.aTrascrizione.size() >= 2);
    QCOMPARE(esecuzione.aTrascrizione.at(0), QStringLiteral("dialogo\tLumvane Kerbo Autoestro\t") +
                                                 Trascritto(suggerita) + QLatin1Char('\t') + risposta);
    // Comparing the whole list also proves that one message, and no second one, was shown. The
    // folder appears in it just as typed or suggested, with or without its last separator.
    QCOMPARE(esecuzione.Righe(QStringLiteral("messaggio")),
             QStringList{QStringLiteral("messaggio\t") + Successo +
                         QStringLiteral("\tLo Zip è stato estratto con successo\nI files contenuti nello Zip possono "
                                        "essere trovati nella cartella\n") +
                         destinazione + QStringLiteral("\tok")});
}

void TestAutoestroProcesso::esciExtractsNothing()
{
    BancoAutoestraente banco;
    // Nothing has made this folder yet, so finding it after the run would mean that the program
    // had created it.
    const QString strSuggerita = banco.Percorso(QStringLiteral("Suggerita/"));
    QVERIFY(CreaAutoestraente(banco, strSuggerita));

    const EsecuzioneKerbo esecuzione = EseguiKerbo(banco.Exe(), {}, {QStringLiteral("annulla")});

    QCOMPARE(esecuzione.nUscita, 1);
    QVERIFY(!QFileInfo::exists(strSuggerita));
    // The folder dialog is the only line: cancelling ends the program without a message.
    QCOMPARE(esecuzione.aTrascrizione.size(), 1);
}

void TestAutoestroProcesso::damagedArchiveGivesAClearMessage()
{
    BancoAutoestraente banco;
    QVERIFY(CreaAutoestraente(banco, {}));
    QByteArray file = ArchivioProva::Leggi(banco.Exe());
    // A ZIP end record without a comment takes 22 bytes, so cutting 40 removes it and the last 18
    // bytes of the directory before it. The stub in front stays whole and still runs.
    file.chop(40);
    ArchivioProva::Scrivi(banco.Exe(), file);
    // The file has just been rewritten and must carry the owner's execute permission to be
    // started.
    QFile(banco.Exe()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    const EsecuzioneKerbo esecuzione =
        EseguiKerbo(banco.Exe(), {}, {QStringLiteral("percorso:") + banco.Percorso(QStringLiteral("Out"))});

    // The dialog stays open after the message and ends when no answer is left.
    QCOMPARE(esecuzione.nUscita, 1);
    const QStringList aMessaggi = esecuzione.Righe(QStringLiteral("messaggio"));
    // Checked before constFirst, which needs a list that is not empty.
    QCOMPARE(aMessaggi.size(), 1);
    QVERIFY2(aMessaggi.constFirst().startsWith(QStringLiteral("messaggio\tAttenzione !\tImpossibile estrarre lo Zip.\n"
                                                              "Lo Zip contenuto in questo file è danneggiato")),
             qPrintable(aMessaggi.constFirst()));
    // The folder dialog appears twice: once answered with Out, once more after the message, when
    // the answers have run out.
    QCOMPARE(esecuzione.Righe(QStringLiteral("dialogo")).size(), 2);
    QVERIFY(!QFileInfo::exists(banco.Percorso(QStringLiteral("Out/leggimi.txt"))));
}

void TestAutoestroProcesso::encryptedArchiveAsksForThePassword_data()
{
    // The archive's password is "segreta"; estratto tells whether the answer must get the files
    // out.
    QTest::addColumn<QString>("risposta");
    QTest::addColumn<bool>("estratto");
    QTest::newRow("the right password") << QStringLiteral("testo:segreta") << true;
    QTest::newRow("a wrong one") << QStringLiteral("testo:sbagliata") << false;
    // Cancelling the question leaves the password out and must end in the same message as a wrong
    // one.
    QTest::newRow("none") << QStringLiteral("annulla") << false;
}

// The stub asks once for the password of an archive with the traditional encryption.
void TestAutoestroProcesso::encryptedArchiveAsksForThePassword()
{
    QFETCH(QString, risposta);
    QFETCH(bool, estratto);
    BancoAutoestraente banco;
    // The encrypted archive must lie on disk before ApriEsistente opens it.
    QVERIFY(ArchivioProva::Crea(banco.Zip(), BancoAutoestraente::VociTipiche(), QStringLiteral("segreta")));
    QVERIFY(banco.ApriEsistente());
    const QString strOut = banco.Percorso(QStringLiteral("Out/"));
    QVERIFY(banco.doc.CreaAutoscompattante(banco.Exe(), strOut));
    banco.doc.Chiudi();

    // The first answer accepts the suggested folder Out/, the second goes to the password
    // question.
    const EsecuzioneKerbo esecuzione = EseguiKerbo(banco.Exe(), {}, {QStringLiteral("ok"), risposta});

    const QStringList aDialoghi = esecuzione.Righe(QStringLiteral("dialogo"));
    QVERIFY(aDialoghi.size() >= 2);
    QVERIFY2(aDialoghi.at(1).startsWith(
                 QStringLiteral("dialogo\tPassword\tLo Zip è protetto da una password. Inserisci la password :\t")),
             qPrintable(aDialoghi.at(1)));
    // The transcript never shows the password.
    QVERIFY(!esecuzione.aTrascrizione.join(QLatin1Char('\n')).contains(QStringLiteral("segreta")));
    // nota.txt holds four bytes, so an empty read means that its content did not come out.
    QCOMPARE(ArchivioProva::Leggi(strOut + QStringLiteral("docs/nota.txt")),
             estratto ? QByteArray("nota") : QByteArray());
    if (!estratto)
        QVERIFY(esecuzione.Righe(QStringLiteral("messaggio"))
                    .constFirst()
                    .contains(QStringLiteral("La password manca o non è corretta.")));
}

// A folder entry of an archive made on DOS carries no mode of its own: the folder gets what a
// new folder gets, never one that anybody may write into.
void TestAutoestroProcesso::foldersMadeOnDosFollowTheUmask()
{
    BancoAutoestraente banco;
    // vuota/ contains no file, so only its own entry can bring it about, while dos/ is also needed
    // by the file inside it. Both ways of making a folder are checked.
    QVERIFY(ArchivioProva::CreaAltrove(banco.Zip(),
                                       {{QStringLiteral("dos/"), {}, {}, -1, 0x10},
                                        {QStringLiteral("dos/a.txt"), "a", {}, -1, 0x20},
                                        {QStringLiteral("vuota/"), {}, {}, -1, 0x10}},
                                       0));
    QVERIFY(banco.ApriEsistente());
    QVERIFY(banco.doc.CreaAutoscompattante(banco.Exe(), {}));
    banco.doc.Chiudi();
    const QString strOut = banco.Percorso(QStringLiteral("Out"));

    // A started program inherits the umask, so it is set just before the run. It is put back
    // before the first check, because a failing QCOMPARE leaves the function at once and would
    // carry 022 into later tests.
    const mode_t nMaschera = ::umask(022);
    const EsecuzioneKerbo esecuzione =
        EseguiKerbo(banco.Exe(), {}, {QStringLiteral("percorso:") + strOut, QStringLiteral("ok")});
    ::umask(nMaschera);

    QCOMPARE(esecuzione.nUscita, 0);
    QCOMPARE(ArchivioProva::Leggi(strOut + QStringLiteral("/dos/a.txt")), QByteArray("a"));
    for (const QString& strCartella : {QStringLiteral("/dos"), QStringLiteral("/vuota")}) {
        const QFileInfo cartella(strOut + strCartella);
        QVERIFY2(cartella.isDir(), qPrintable(strCartella));
        // Qt keeps one hexadecimal digit each for owner, user, group and others. The mask drops
        // the owner's digit and leaves the other three: 0777 without the umask's 022 gives 0755.
        QCOMPARE(cartella.permissions() & 0x0777, QFileDevice::Permissions(0x0755));
    }
}

QTEST_MAIN(TestAutoestroProcesso)
#include "tst_autoestro_processo.moc"
