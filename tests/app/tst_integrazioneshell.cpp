/*
 * Checks how CIntegrazioneShell ties Kerbo to Zip files: the question at start-up, the registry
 * classes, the desktop entry with its default, the "send to" link and the stored program path.
 * Each test first builds an AmbienteProva and counts on the empty store it then finds; settings,
 * classes and scripted answers are put in next, and only then is the call under test made. The
 * helpers at the top read and write the store through CLVRegistro, with classes under a root of
 * their own and settings under the default one. Results are read back from the store and from the
 * files written, not from return values, save for the removal of the link.
 */
#include "AmbienteProva.h"
#include "CIntegrazioneShell.h"
#include "CLVRegistro.h"
#include "MimeAppsList.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

const QString impostazioni = QStringLiteral("Software\\Lumvane\\Kerbo\\Impostazioni");
// The space in the folder name matters: the desktop files must put the program in quotes in their
// Exec line, and collegamentoInviaA checks for just that.
const QString programma = QStringLiteral("/opt/lumvane kerbo/kerbo");

// A missing key gives "<nessuna>", so a test can tell it from a class whose value is empty. With
// no name given, the default value of the key is read.
QString Classe(const QString& chiave, const QString& nome = QString())
{
    CLVRegistro registro;
    registro.SetRoot(77);
    return registro.Open(chiave, false) ? registro.ReadString(nome, false) : QStringLiteral("<nessuna>");
}

void ImpostaClasse(const QString& chiave, const QString& valore)
{
    CLVRegistro registro;
    // This must be the same root as in Classe, or the tests would read back from a different place
    // than they wrote to.
    registro.SetRoot(77);
    QVERIFY(registro.Create(chiave));
    QVERIFY(registro.WriteString(QString(), valore));
}

// The two negative results keep apart a missing value (-99) and a missing key (-100). The tests
// expect 0 or 1, so either one fails the comparison and its number tells which case it was.
int Impostazione(const QString& nome)
{
    CLVRegistro registro;
    return registro.Open(impostazioni, false) ? registro.ReadDWORD(nome, false, -99) : -100;
}

void ImpostaImpostazione(const QString& nome, int valore)
{
    CLVRegistro registro;
    QVERIFY(registro.Open(impostazioni, true));
    QVERIFY(registro.WriteDWORD(nome, valore));
}

// A file that cannot be opened reads as empty text, so the checks for a line in it fail without a
// separate test for its presence.
QString Leggi(const QString& percorso)
{
    QFile file(percorso);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

class TestIntegrazioneShell : public QObject {
    Q_OBJECT
private slots:
    // The rows follow one rule: a class that is already one of Kerbo's two sets AssociaZip to 1
    // without asking, any other or none leads to the question unless NonMostrareAssociazioni is 1.
    // Only "si" and "ok" change the class.
    void domandaAssociazione_data()
    {
        QTest::addColumn<QString>("classePrima");  // empty: ".zip" has no class
        QTest::addColumn<int>("nonMostrarePrima");
        QTest::addColumn<QString>("risposta");  // empty: no answer left
        QTest::addColumn<bool>("domanda");
        QTest::addColumn<int>("associaZip");
        QTest::addColumn<int>("nonMostrareDopo");
        QTest::addColumn<QString>("classeDopo");

        QTest::newRow("già di Kerbo") << "Kerbo.Archivio.Zip" << 0 << "" << false << 1 << 0 << "Kerbo.Archivio.Zip";
        QTest::newRow("tipo documento") << "ArchivioKerbo" << 0 << "" << false << 1 << 0 << "ArchivioKerbo";
        QTest::newRow("altro, non chiedere") << "Altro.Zip" << 1 << "" << false << 0 << 1 << "Altro.Zip";
        QTest::newRow("altro, sì") << "Altro.Zip" << 0 << "si" << true << 1 << 0 << "Kerbo.Archivio.Zip";
        QTest::newRow("altro, ok") << "Altro.Zip" << 0 << "ok" << true << 1 << 0 << "Kerbo.Archivio.Zip";
        // The answer carries the state of the check box too: "no" leaves ".zip" without a class,
        // and the ticked box takes NonMostrareAssociazioni from 0 to 1.
        QTest::newRow("nessuna, no e casella") << "" << 0 << "no casella:1" << true << 0 << 1 << "<nessuna>";
        // Closing the dialog is not the same as "no" with the box ticked: the setting stays 0, so
        // the question may come again at the next start.
        QTest::newRow("altro, chiuso") << "Altro.Zip" << 0 << "" << true << 0 << 0 << "Altro.Zip";
    }
    void domandaAssociazione()
    {
        QFETCH(QString, classePrima);
        QFETCH(int, nonMostrarePrima);
        QFETCH(QString, risposta);
        QFETCH(bool, domanda);
        QFETCH(int, associaZip);
        QFETCH(int, nonMostrareDopo);
        QFETCH(QString, classeDopo);

        AmbienteProva ambiente;
        if (!classePrima.isEmpty())
            ImpostaClasse(".zip", classePrima);
        // Writing this value also means that the settings key exists before the start;
        // primoAvvioConservaLaRisposta covers the case where it does not.
        ImpostaImpostazione("NonMostrareAssociazioni", nonMostrarePrima);
        if (!risposta.isEmpty())
            ambiente.ui.addAnswer(risposta);

        CIntegrazioneShell(programma).IntegrazioneAvvio();

        QCOMPARE(ambiente.Mostrati("dialogo").contains("Associazione degli Zip"), domanda);
        QCOMPARE(Impostazione("AssociaZip"), associaZip);
        QCOMPARE(Impostazione("NonMostrareAssociazioni"), nonMostrareDopo);
        QCOMPARE(Classe(".zip"), classeDopo);
    }

    // With no class for ".zip" and no answer queued, the question is the one thing shown. The text
    // is compared to the letter, so the double space before "Zip" and the space before "?" are
    // part of what is expected.
    void testoDellaDomanda()
    {
        AmbienteProva ambiente;
        ImpostaImpostazione("NonMostrareAssociazioni", 0);
        CIntegrazioneShell(programma).IntegrazioneAvvio();
        QCOMPARE(ambiente.ui.shown().size(), 1);
        QCOMPARE(ambiente.ui.shown().first().text,
                 QString("Vuoi associare gli  Zip a Lumvane Kerbo in modo\n"
                         "che vengano aperti automaticamente ?\n(Scelta consigliata)"));
    }

    void primoAvvioConservaLaRisposta_data()
    {
        QTest::addColumn<QString>("risposta");
        QTest::addColumn<int>("associaZip");
        QTest::addColumn<int>("nonMostrare");
        QTest::newRow("no, non mostrare piu") << "no casella:1" << 0 << 1;
        QTest::newRow("si") << "si" << 1 << 0;
    }
    // On an empty settings store the key does not exist yet; the answer must be kept anyway.
    void primoAvvioConservaLaRisposta()
    {
        QFETCH(QString, risposta);
        QFETCH(int, associaZip);
        QFETCH(int, nonMostrare);
        AmbienteProva ambiente;
        // No setting is written before this, unlike in domandaAssociazione: a call to
        // ImpostaImpostazione here would create the key and take away the case being tested.
        ambiente.ui.addAnswer(risposta);
        CIntegrazioneShell(programma).IntegrazioneAvvio();
        QCOMPARE(ambiente.Mostrati("dialogo"), QStringList{"Associazione degli Zip"});
        QCOMPARE(Impostazione("AssociaZip"), associaZip);
        QCOMPARE(Impostazione("NonMostrareAssociazioni"), nonMostrare);
    }

    // Goes through the whole association on a made-up installation: newzip.dat lies beside the
    // program and the user's templates folder is named in user-dirs.dirs. Both must be in place
    // before AssociaZip, which takes the model from the one and puts "Nuovo Zip.zip" into the
    // other.
    void associazioneCompleta()
    {
        AmbienteProva ambiente;
        QTemporaryDir installazione;
        const QString cartella = installazione.path() + "/lumvane kerbo";
        QVERIFY(QDir().mkpath(cartella));
        QFile modello(cartella + "/newzip.dat");
        QVERIFY(modello.open(QIODevice::WriteOnly));
        // An end record with nothing in it is a complete empty Zip: 4 bytes of signature and 18
        // zeros make 22, the size expected of the template at the end of the test.
        modello.write(QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
        modello.close();
        const QString eseguibile = cartella + "/kerbo";
        QVERIFY(QDir().mkpath(platform::XdgPaths::home() + "/Modelli"));
        QFile dirs(platform::XdgPaths::configHome() + "/user-dirs.dirs");
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_TEMPLATES_DIR=\"$HOME/Modelli\"\n");
        dirs.close();

        CIntegrazioneShell(eseguibile).AssociaZip();

        const QString comando = eseguibile + " \"%1\"";
        // Looked up as ".ZIP" here and as ".zip" in the next line, so both spellings have to lead
        // to the registered class.
        QCOMPARE(Classe(".ZIP"), QString("Kerbo.Archivio.Zip"));
        QCOMPARE(Classe(".zip\\shell\\open\\command"), comando);
        QCOMPARE(Classe("Kerbo.Archivio.Zip"), QString("File Kerbo"));
        QCOMPARE(Classe("Kerbo.Archivio.Zip\\DefaultIcon"), eseguibile + ",0");
        QCOMPARE(Classe("Kerbo.Archivio.Zip\\shell\\open\\command"), comando);
        QCOMPARE(Classe(".zip\\ShellNew", "FileName"), cartella + "/newzip.dat");

        const QString voce = Leggi(CIntegrazioneShell::PercorsoVoceDesktop());
        QVERIFY(voce.contains("MimeType=application/zip;"));
        // In a desktop entry %f stands for a single file; the "send to" link uses %F, which takes
        // a list.
        QVERIFY2(voce.contains("Exec=\"" + eseguibile + "\" %f"), qPrintable(voce));
        QCOMPARE(platform::MimeAppsList::defaultFor("application/zip"), QString("kerbo.desktop"));
        QCOMPARE(Leggi(platform::XdgPaths::home() + "/Modelli/Nuovo Zip.zip").size(), 22);
    }

    // What decides is whether the installed entry starts this very program. "kerbo %f" does so
    // through the link on PATH, so the personal copy goes; with no entry, or one that starts
    // /usr/bin/altro, the user keeps a copy.
    void voceDelDesktop_data()
    {
        QTest::addColumn<QString>("installata");  // the Exec= of the entry the package installed; "-": none
        QTest::addColumn<bool>("copiaPersonale");
        QTest::newRow("nessuna voce installata") << "-" << true;
        QTest::newRow("la voce del pacchetto, che avvia un collegamento al programma") << "kerbo %f" << false;
        QTest::newRow("la voce di un altro programma") << "/usr/bin/altro %f" << true;
    }

    // The package's desktop entry is the one the menus show: associating writes only the
    // default into mimeapps.list, and takes out a copy an older Kerbo made for this program.
    // Without one, the user's own entry carries every field a menu shows, and TryExec, so it
    // leaves the menus once the program is gone.
    void voceDelDesktop()
    {
        QFETCH(QString, installata);
        QFETCH(bool, copiaPersonale);
        AmbienteProva ambiente;
        QTemporaryDir radice;
        const QString eseguibile = radice.filePath("lib/kerbo/kerbo");
        QVERIFY(QDir().mkpath(radice.filePath("lib/kerbo")));
        QVERIFY(QDir().mkpath(radice.filePath("bin")));
        QFile file(eseguibile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // A bare command name is found on PATH only if the file may be executed, so without this
        // bit "kerbo %f" would not lead to the program.
        QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
        QVERIFY(QFile::link(eseguibile, radice.filePath("bin/kerbo")));
        const QByteArray pathPrima = qgetenv("PATH");
        const QByteArray dirsPrima = qgetenv("XDG_DATA_DIRS");
        qputenv("PATH", QFile::encodeName(radice.filePath("bin")) + ":" + pathPrima);
        // Replaced as a whole, not extended, so that a Kerbo installed on the machine running the
        // tests cannot supply an entry of its own.
        qputenv("XDG_DATA_DIRS", QFile::encodeName(radice.filePath("share")));
        if (installata != "-") {
            QVERIFY(QDir().mkpath(radice.filePath("share/applications")));
            QFile voce(radice.filePath("share/applications/kerbo.desktop"));
            QVERIFY(voce.open(QIODevice::WriteOnly));
            voce.write("[Desktop Entry]\nType=Application\nName=Lumvane Kerbo\nExec=" + installata.toUtf8() + "\n");
        }
        // What an older Kerbo left: a bare entry for this program.
        QVERIFY(QDir().mkpath(QFileInfo(CIntegrazioneShell::PercorsoVoceDesktop()).path()));
        QFile vecchia(CIntegrazioneShell::PercorsoVoceDesktop());
        QVERIFY(vecchia.open(QIODevice::WriteOnly));
        vecchia.write("[Desktop Entry]\nType=Application\nName=Lumvane Kerbo\nExec=\"" + eseguibile.toUtf8() +
                      "\" %f\n");
        vecchia.close();

        CIntegrazioneShell(eseguibile).AssociaZip();
        // Put back before the comparisons, because a failing QCOMPARE returns at once and would
        // leave the changed variables to the tests that follow.
        qputenv("PATH", pathPrima);
        qputenv("XDG_DATA_DIRS", dirsPrima);

        QCOMPARE(platform::MimeAppsList::defaultFor("application/zip"), QString("kerbo.desktop"));
        QCOMPARE(QFileInfo::exists(CIntegrazioneShell::PercorsoVoceDesktop()), copiaPersonale);
        if (!copiaPersonale)
            return;
        const QString voce = Leggi(CIntegrazioneShell::PercorsoVoceDesktop());
        // Whole lines are matched, so "Icon=kerbo" is not satisfied by a longer value. None of
        // these lines is in the old entry written above, which means that finding them proves it
        // was rewritten.
        for (const QString& riga :
             QStringList{"GenericName=Gestione degli archivi Zip", "Comment=Apre, estrae e crea archivi Zip",
                         "Keywords=zip;archivio;estrai;comprimi;", "Categories=Utility;Archiving;Compression;Qt;",
                         "TryExec=" + eseguibile, "MimeType=application/zip;", "Icon=kerbo"})
            QVERIFY2(voce.split('\n').contains(riga), qPrintable(riga + "\n" + voce));
    }

    // Two starts from different places: the second must overwrite the path left by the first, as
    // happens when the program has been moved. The setting keeps the association question out of
    // the way.
    void percorsoProgramma()
    {
        AmbienteProva ambiente;
        ImpostaImpostazione("NonMostrareAssociazioni", 1);
        CIntegrazioneShell("/vecchio/kerbo").IntegrazioneAvvio();
        CIntegrazioneShell(programma).IntegrazioneAvvio();
        CLVRegistro registro;
        QVERIFY(registro.Open("Software\\Lumvane\\Kerbo", false));
        QCOMPARE(registro.ReadString("PathExe", false), programma);
    }

    // NelSendTo is applied at each start tested here: 1 writes the link, 0 takes it away. The last
    // call returns false because by then there is nothing left to remove.
    void collegamentoInviaA()
    {
        AmbienteProva ambiente;
        const QString collegamento = CIntegrazioneShell::PercorsoCollegamentoInviaA();
        ImpostaImpostazione("NonMostrareAssociazioni", 1);
        ImpostaImpostazione("NelSendTo", 1);
        CIntegrazioneShell(programma).IntegrazioneAvvio();
        const QString testo = Leggi(collegamento);
        QVERIFY2(testo.contains("Exec=\"/opt/lumvane kerbo/kerbo\" %F"), qPrintable(testo));
        QVERIFY(testo.contains("Name=Lumvane Kerbo"));
        QVERIFY(testo.split('\n').contains("TryExec=/opt/lumvane kerbo/kerbo"));

        ImpostaImpostazione("NelSendTo", 0);
        CIntegrazioneShell(programma).IntegrazioneAvvio();
        QVERIFY(!QFileInfo::exists(collegamento));
        QVERIFY(!CIntegrazioneShell(programma).RimuoviCollegamentoInviaA());
    }

    // Registering the document type takes ".zip" only when it has no class; a class already there
    // stays, whether it is Kerbo's or another program's.
    void registrazioneTipoDocumento_data()
    {
        QTest::addColumn<QString>("classePrima");
        QTest::addColumn<QString>("classeDopo");
        QTest::newRow("nessuna") << ""
                                 << "ArchivioKerbo";
        QTest::newRow("già sua") << "ArchivioKerbo"
                                 << "ArchivioKerbo";
        QTest::newRow("di Kerbo") << "Kerbo.Archivio.Zip"
                                  << "Kerbo.Archivio.Zip";
        QTest::newRow("di un altro") << "Altro.Zip"
                                     << "Altro.Zip";
    }
    void registrazioneTipoDocumento()
    {
        QFETCH(QString, classePrima);
        QFETCH(QString, classeDopo);
        AmbienteProva ambiente;
        if (!classePrima.isEmpty())
            ImpostaClasse(".zip", classePrima);
        CIntegrazioneShell(programma).RegistraTipoDocumento();
        QCOMPARE(Classe(".zip"), classeDopo);
        // The class ArchivioKerbo itself is expected in every row, even where ".zip" stays with
        // another program.
        QCOMPARE(Classe("ArchivioKerbo"), QString("Archivio Kerbo"));
        QCOMPARE(Classe("ArchivioKerbo\\shell\\open\\command"), programma + " \"%1\"");
    }
};

QTEST_MAIN(TestIntegrazioneShell)
#include "tst_integrazioneshell.moc"
