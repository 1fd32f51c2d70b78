// The self-extractor's dialog on a self-extracting file made on the spot: the suggested folder
// read at the stub's length, the buttons, the extraction with its progress bar and its reports.

#include "AmbienteProva.h"
#include "ArchivioProva.h"
#include "CAutoestroDlg.h"
#include "LVProgressBar.h"
#include "StubTrailer.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The two colours the bar is expected to take once the tail of the file has been read.
const QColor Bianco(255, 255, 255);
const QColor Azzurro(159, 173, 242);

// A stand-in stub of the right length, the folder field and the archive.
QByteArray Autoestraente(const QByteArray& coda, const QByteArray& archivio)
{
    // The zeros only take up room: what counts is that the tail starts exactly at StubSize, with
    // the archive right behind it.
    return QByteArray(StubTrailer::StubSize, '\0') + coda + archivio;
}

QByteArray Coda(const QByteArray& cartella)
{
    return StubTrailer::encode(cartella);
}

// Builds the tail by hand, so that the stated length can disagree with the room the field really
// has.
QByteArray CodaConLunghezza(quint32 nLunghezza)
{
    // The whole tail is filled with 'x' and the length then overwrites the start, so a valid
    // length of n reads back as n times 'x'.
    QByteArray coda(StubTrailer::LengthSize + StubTrailer::FolderFieldSize, 'x');
    // Lowest byte first: 259 is 0x103 and becomes 03 01 00 00. Four bytes are written, so the
    // folder field follows directly only if LengthSize is 4.
    for (int i = 0; i < 4; ++i)
        coda[i] = static_cast<char>((nLunghezza >> (8 * i)) & 0xFF);
    return coda;
}

// Each test builds its own bench before the dialog, so the scripted dialogs are in place when the
// dialog is created and still there when it is destroyed.
struct BancoDialogo {
    AmbienteProva ambiente;
    QTemporaryDir cartella;

    QString Percorso(const QString& strRelativo) const { return cartella.filePath(strRelativo); }
    QString Exe() const { return Percorso(QStringLiteral("pack.exe")); }
    // The bench does not create this folder; unless a test writes into it first, the extraction
    // has to make it.
    QString Uscita() const { return Percorso(QStringLiteral("Out")); }

    // The archive is written to disk and read back because the tests need its bytes, to join them
    // to a stub or to damage them. If it cannot be created the result is empty.
    QByteArray Zip(const QList<VoceProva>& aVoci) const
    {
        const QString strZip = Percorso(QStringLiteral("a.zip"));
        return ArchivioProva::Crea(strZip, aVoci) ? ArchivioProva::Leggi(strZip) : QByteArray();
    }
    void ScriviExe(const QByteArray& contenuto) const { ArchivioProva::Scrivi(Exe(), contenuto); }
    QByteArray Estratto(const QString& strRelativo) const
    {
        return ArchivioProva::Leggi(QDir(Uscita()).filePath(strRelativo));
    }
    // Valid only after at least one dialog has been shown, since constLast() needs a list that is
    // not empty.
    const platform::ShownDialog& Ultimo() const { return ambiente.ui.shown().constLast(); }
};

// The controls carry their numeric id as object name; findChild returns null when no child has
// both that name and that type.
QLineEdit* Campo(CAutoestroDlg& dialogo)
{
    return dialogo.findChild<QLineEdit*>(QStringLiteral("1000"));
}

LVProgressBar* Barra(CAutoestroDlg& dialogo)
{
    return dialogo.findChild<LVProgressBar*>(QStringLiteral("1002"));
}

// Covers a plain file, an empty folder and two nested files. The folder counts as an entry too:
// extractsEveryEntry expects the bar to end at 4.
QList<VoceProva> VociTipiche()
{
    return {VoceProva(QStringLiteral("leggimi.txt"), "Buongiorno\n"), VoceProva(QStringLiteral("vuota\\")),
            VoceProva(QStringLiteral("docs\\img\\logo.bin"), QByteArray(5000, 'l'), {}, 9),
            VoceProva(QStringLiteral("docs\\nota.txt"), "nota", {}, 0)};
}

}  // namespace

// Qt Test calls the private slots by itself and runs a test once for every row of the _data slot
// with the same name.
class TestAutoestroDialogo : public QObject {
    Q_OBJECT
private slots:
    void suggestedFolder_data();
    void suggestedFolder();
    void estraiWithoutDestinationWarns();
    void extractsEveryEntry();
    void emptyArchiveStillSucceeds();
    void damagedArchiveIsReported_data();
    void damagedArchiveIsReported();
    void unsafeNamesAreLeftOut();
    void browse_data();
    void browse();
    void aboutAndInstructions();
    void italianButtonsThatFit_data();
    void italianButtonsThatFit();
};

// "colorata" tells a tail that was read from one that was refused: an empty folder alone does not,
// since length 0 is valid and still colours the bar.
void TestAutoestroDialogo::suggestedFolder_data()
{
    QTest::addColumn<QByteArray>("coda");
    QTest::addColumn<bool>("percorsoNoto");
    QTest::addColumn<QString>("attesa");
    QTest::addColumn<bool>("colorata");
    QTest::newRow("folder") << Coda("/srv/out/") << true << QStringLiteral("/srv/out/") << true;
    QTest::newRow("drive-letter folder") << Coda("C:\\Out\\") << true << QStringLiteral("C:\\Out\\") << true;
    // Two bytes in the file, one character in the field: the folder has to be decoded as UTF-8.
    QTest::newRow("utf-8 folder") << Coda("/srv/citt\xc3\xa0/") << true << QStringLiteral("/srv/città/") << true;
    QTest::newRow("length 0") << Coda({}) << true << QString() << true;
    // The two sides of the limit: 259 is still read in full, while 260 in the next row is refused
    // as a whole and not cut.
    QTest::newRow("length 259") << CodaConLunghezza(259) << true << QString(259, QLatin1Char('x')) << true;
    QTest::newRow("length beyond the field") << CodaConLunghezza(260) << true << QString() << false;
    QTest::newRow("length far beyond the file") << CodaConLunghezza(0xFFFFFFFFu) << true << QString() << false;
    // The explicit size keeps the zero byte, which would otherwise end the literal; the file then
    // stops two bytes into the four of the length.
    QTest::newRow("file ends inside the length") << QByteArray("\x07\x00", 2) << true << QString() << false;
    // The file on disk has a good tail, but the dialog gets an empty path and so has nothing to
    // read.
    QTest::newRow("own path unknown") << Coda("/srv/out/") << false << QString() << false;
}

void TestAutoestroDialogo::suggestedFolder()
{
    QFETCH(QByteArray, coda);
    QFETCH(bool, percorsoNoto);
    QFETCH(QString, attesa);
    QFETCH(bool, colorata);
    BancoDialogo banco;
    banco.ScriviExe(QByteArray(StubTrailer::StubSize, '\0') + coda);

    CAutoestroDlg dialogo(percorsoNoto ? banco.Exe() : QString());
    // The suggestion must agree in four places: the value read, the current destination, the field
    // and the transcript.
    QCOMPARE(dialogo.CartellaSuggerita(), attesa);
    QCOMPARE(dialogo.Destinazione(), attesa);
    QCOMPARE(Campo(dialogo)->text(), attesa);
    QCOMPARE(dialogo.transcriptText(), attesa);
    const LVProgressBar* pBarra = Barra(dialogo);
    // Red, green and white text are the colours expected when the tail cannot be read.
    QCOMPARE(pBarra->m_crInizio, colorata ? Bianco : QColor(255, 0, 0));
    QCOMPARE(pBarra->m_crFine, colorata ? Azzurro : QColor(0, 255, 0));
    QCOMPARE(pBarra->m_crTesto, colorata ? Azzurro : Bianco);
    // The background is checked only for a tail that was read; the other case leaves its value
    // open.
    if (colorata)
        QCOMPARE(pBarra->m_crSfondo, Bianco);
    QCOMPARE(dialogo.windowTitle(), QStringLiteral("Lumvane Kerbo Autoestro"));
}

void TestAutoestroDialogo::estraiWithoutDestinationWarns()
{
    BancoDialogo banco;
    banco.ScriviExe(Autoestraente(Coda({}), banco.Zip(VociTipiche())));
    CAutoestroDlg dialogo(banco.Exe());

    // The slot is called directly, without showing the dialog or running an event loop, so the
    // outcome is read from result() and from the recorded dialogs.
    dialogo.OnEstrai();

    QCOMPARE(banco.ambiente.ui.shown().size(), 1);
    QCOMPARE(banco.Ultimo().caption, QStringLiteral("Attenzione !"));
    QCOMPARE(banco.Ultimo().text, QStringLiteral("Selezionare la cartella in cui si vuole estrarre lo Zip."));
    QCOMPARE(banco.Ultimo().icon, platform::MessageIcon::Warning);
    QVERIFY(dialogo.result() != QDialog::Accepted);
    // An upper bound still at 100 shows that the extraction never began, since it would have set
    // the number of entries.
    QCOMPARE(Barra(dialogo)->Massimo(), 100);
}

void TestAutoestroDialogo::extractsEveryEntry()
{
    BancoDialogo banco;
    banco.ScriviExe(Autoestraente(Coda("/altrove/"), banco.Zip(VociTipiche())));
    // An existing file is replaced without a question.
    ArchivioProva::Scrivi(QDir(banco.Uscita()).filePath(QStringLiteral("leggimi.txt")), "vecchio");
    CAutoestroDlg dialogo(banco.Exe());
    // The text in the field wins over the folder suggested by the tail, here /altrove/.
    Campo(dialogo)->setText(banco.Uscita());

    dialogo.OnEstrai();

    QCOMPARE(dialogo.result(), int(QDialog::Accepted));
    QCOMPARE(banco.Estratto(QStringLiteral("leggimi.txt")), QByteArray("Buongiorno\n"));
    QCOMPARE(banco.Estratto(QStringLiteral("docs/img/logo.bin")), QByteArray(5000, 'l'));
    QCOMPARE(banco.Estratto(QStringLiteral("docs/nota.txt")), QByteArray("nota"));
    QVERIFY(QFileInfo(QDir(banco.Uscita()).filePath(QStringLiteral("vuota"))).isDir());
    QCOMPARE(banco.ambiente.ui.shown().size(), 1);
    QCOMPARE(banco.Ultimo().caption, QStringLiteral("Operazione eseguita con successo."));
    QCOMPARE(banco.Ultimo().text, QStringLiteral("Lo Zip è stato estratto con successo\nI files contenuti nello "
                                                 "Zip possono essere trovati nella cartella\n") +
                                      banco.Uscita());
    // Success is reported with the Warning icon as well; the Error icon is what a damaged archive
    // gets.
    QCOMPARE(banco.Ultimo().icon, platform::MessageIcon::Warning);
    // After the last entry the bar is at its upper bound: drawn empty.
    const LVProgressBar* pBarra = Barra(dialogo);
    QCOMPARE(pBarra->Massimo(), 4);
    QCOMPARE(pBarra->Posizione(), 4);
    QVERIFY(pBarra->Calcola(200).bVuota);
}

// With no entries the bar's range shrinks to 0..0, and the extraction must still end as a success.
void TestAutoestroDialogo::emptyArchiveStillSucceeds()
{
    BancoDialogo banco;
    banco.ScriviExe(Autoestraente(Coda({}), banco.Zip({})));
    CAutoestroDlg dialogo(banco.Exe());
    Campo(dialogo)->setText(banco.Uscita());

    dialogo.OnEstrai();

    QCOMPARE(dialogo.result(), int(QDialog::Accepted));
    QCOMPARE(Barra(dialogo)->Minimo(), 0);
    QCOMPARE(Barra(dialogo)->Massimo(), 0);
    QCOMPARE(banco.Ultimo().caption, QStringLiteral("Operazione eseguita con successo."));
}

// "primaEstratta" tells whether the first entry reaches the disk: the first two kinds of damage
// are found before anything is written, the third only at the second entry.
void TestAutoestroDialogo::damagedArchiveIsReported_data()
{
    QTest::addColumn<int>("danno");
    QTest::addColumn<QString>("causa");
    QTest::addColumn<bool>("primaEstratta");
    QTest::newRow("no archive behind the stub") << 0 << QStringLiteral("danneggiato o incompleto") << false;
    QTest::newRow("archive cut short") << 1 << QStringLiteral("danneggiato o incompleto") << false;
    QTest::newRow("damaged data of the second entry") << 2 << QStringLiteral("File: docs\\img\\logo.bin") << true;
}

void TestAutoestroDialogo::damagedArchiveIsReported()
{
    QFETCH(int, danno);
    QFETCH(QString, causa);
    QFETCH(bool, primaEstratta);
    BancoDialogo banco;
    // Level 0 leaves the second entry uncompressed, so its run of 'l' can be found in the
    // archive's bytes.
    QByteArray zip = banco.Zip({VoceProva(QStringLiteral("leggimi.txt"), "Buongiorno\n"),
                                VoceProva(QStringLiteral("docs\\img\\logo.bin"), QByteArray(5000, 'l'), {}, 0),
                                VoceProva(QStringLiteral("coda.txt"), "coda")});
    // Cutting 30 bytes removes the closing record of a ZIP, 22 bytes without a comment, and part
    // of the directory before it. In the last case one byte inside the run of 'l' changes, so the
    // structure stays readable but the data no longer matches its checksum.
    if (danno == 0)
        zip = QByteArray(3000, 'g');
    else if (danno == 1)
        zip.chop(30);
    else
        zip[zip.indexOf(QByteArray(100, 'l')) + 50] = 'X';
    banco.ScriviExe(Autoestraente(Coda({}), zip));
    CAutoestroDlg dialogo(banco.Exe());
    Campo(dialogo)->setText(banco.Uscita());

    dialogo.OnEstrai();

    QVERIFY(dialogo.result() != QDialog::Accepted);
    QCOMPARE(banco.ambiente.ui.shown().size(), 1);
    QCOMPARE(banco.Ultimo().caption, QStringLiteral("Attenzione !"));
    QVERIFY2(banco.Ultimo().text.startsWith(QStringLiteral("Impossibile estrarre lo Zip.\n")),
             qPrintable(banco.Ultimo().text));
    QVERIFY2(banco.Ultimo().text.contains(causa), qPrintable(banco.Ultimo().text));
    QCOMPARE(banco.Ultimo().icon, platform::MessageIcon::Error);
    // Compares two booleans, so the test also fails if the file appears when it should not.
    QCOMPARE(banco.Estratto(QStringLiteral("leggimi.txt")) == "Buongiorno\n", primaEstratta);
    // The third entry is intact, yet must be missing: extraction stops at the first error and does
    // not skip past it.
    QVERIFY(!QFileInfo::exists(QDir(banco.Uscita()).filePath(QStringLiteral("coda.txt"))));
    // The destination is named in the message only when something has already been extracted
    // there.
    QCOMPARE(banco.Ultimo().text.contains(banco.Uscita()), primaEstratta);
}

void TestAutoestroDialogo::unsafeNamesAreLeftOut()
{
    BancoDialogo banco;
    QByteArray zip = banco.Zip(
        {VoceProva(QStringLiteral("zz\\fuori.txt"), "fuori"), VoceProva(QStringLiteral("dentro.txt"), "dentro")});
    // Both names are 12 bytes long, so the offsets in the archive still hold; replace() changes
    // every occurrence, in the entry's header and in the directory. The checksum covers the data,
    // not the name.
    zip.replace("zz/fuori.txt", "../fuori.txt");
    banco.ScriviExe(Autoestraente(Coda({}), zip));
    CAutoestroDlg dialogo(banco.Exe());
    Campo(dialogo)->setText(banco.Uscita());

    dialogo.OnEstrai();

    QCOMPARE(dialogo.result(), int(QDialog::Accepted));
    // From Out, "../fuori.txt" would land directly in the bench's folder, so that is where its
    // absence is checked.
    QVERIFY(!QFileInfo::exists(banco.Percorso(QStringLiteral("fuori.txt"))));
    QCOMPARE(banco.Estratto(QStringLiteral("dentro.txt")), QByteArray("dentro"));
    // Leaving an entry out does not stop the rest: the dialog is accepted, but the caption is the
    // warning and the skipped name closes the text, written with a backslash.
    QCOMPARE(banco.Ultimo().caption, QStringLiteral("Attenzione !"));
    QVERIFY2(banco.Ultimo().text.endsWith(QStringLiteral("\n..\\fuori.txt")), qPrintable(banco.Ultimo().text));
}

void TestAutoestroDialogo::browse_data()
{
    QTest::addColumn<QString>("risposta");
    QTest::addColumn<QString>("attesa");
    QTest::newRow("a folder is chosen") << QStringLiteral("percorso:/scelta") << QStringLiteral("/scelta");
    // The field shows the destination again: what was typed since is gone.
    QTest::newRow("cancelled") << QStringLiteral("annulla") << QStringLiteral("/suggerita/");
}

void TestAutoestroDialogo::browse()
{
    QFETCH(QString, risposta);
    QFETCH(QString, attesa);
    BancoDialogo banco;
    banco.ScriviExe(Autoestraente(Coda("/suggerita/"), {}));
    CAutoestroDlg dialogo(banco.Exe());
    // Typing changes the field but not the destination, so the folder dialog must still start from
    // /suggerita.
    Campo(dialogo)->setText(QStringLiteral("/digitata"));
    banco.ambiente.ui.addAnswer(risposta);

    dialogo.OnBrowse();

    QCOMPARE(banco.Ultimo().kind, QStringLiteral("cartella"));
    QCOMPARE(banco.Ultimo().caption, QStringLiteral("Selezionare la Cartella in aprire lo Zip..."));
    // The check leaves out the final slash, so the starting folder passes with or without it.
    QVERIFY2(banco.Ultimo().text.startsWith(QStringLiteral("/suggerita")), qPrintable(banco.Ultimo().text));
    QCOMPARE(Campo(dialogo)->text(), attesa);
    QCOMPARE(dialogo.Destinazione(), attesa);
}

void TestAutoestroDialogo::aboutAndInstructions()
{
    BancoDialogo banco;
    // Neither message depends on the file, so an empty path is enough.
    CAutoestroDlg dialogo({});
    dialogo.OnAbout();
    dialogo.OnGuida();
    const QList<platform::ShownDialog>& aMostrati = banco.ambiente.ui.shown();
    QCOMPARE(aMostrati.size(), 2);
    QCOMPARE(aMostrati.at(0).caption, QStringLiteral("Lumvane Sofware"));
    QCOMPARE(aMostrati.at(0).text, QStringLiteral("\t       Kerbo Autoestro 1.0\n\nQuesto Zip è stato reso auto "
                                                  "scompattante da\n\n\t           Lumvane Kerbo\n\n\t        "
                                                  "www.lumvane.it"));
    QCOMPARE(aMostrati.at(1).caption, QStringLiteral("Istruzioni"));
    QCOMPARE(aMostrati.at(1).text,
             QStringLiteral("Selezionare la cartella in cui si vuole estrarre il contenuto dello Zip\ncon il tasto "
                            "\"Sfoglia\" o direttamente scrivendo il percorso.\nPer completare premere il tasto "
                            "\"Estrai\"."));
}

// The macro only needs the class declaration, so the two methods defined after it still belong to
// the test.
QTEST_MAIN(TestAutoestroDialogo)
void TestAutoestroDialogo::italianButtonsThatFit_data()
{
    // The ids are the buttons' object names; Qt Test stores a plain literal as a QString, which
    // matches the column type.
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("text");
    QTest::newRow("browse") << "1001"
                            << "Sfoglia";
    QTest::newRow("about") << "4"
                           << "Info";
    QTest::newRow("quit") << "2"
                          << "Esci";
    QTest::newRow("extract") << "1"
                             << "Estrai";
    QTest::newRow("help") << "3"
                          << "Guida";
}

// Every button speaks Italian, and its word shows whole at the dialog's font.
void TestAutoestroDialogo::italianButtonsThatFit()
{
    QFETCH(QString, id);
    QFETCH(QString, text);
    // The braces matter: with QString() in their place the line would declare a function and not a
    // dialog.
    CAutoestroDlg dialogo(QString{});
    const auto* pPulsante = dialogo.findChild<QPushButton*>(id);
    // A missing button ends the test here, before the pointer is used.
    QVERIFY(pPulsante);
    QCOMPARE(pPulsante->text(), text);
    // Eight pixels are kept for the button's edges: a word 40 pixels wide needs a button of at
    // least 48.
    QVERIFY(pPulsante->fontMetrics().horizontalAdvance(text) + 8 <= pPulsante->width());
}

#include "tst_autoestro_dialogo.moc"
