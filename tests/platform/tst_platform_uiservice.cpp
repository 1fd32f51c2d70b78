/*
 * Tests the services that show message boxes, file dialogs and modal dialogs, both with scripted
 * answers and with real Qt widgets. In the scripted half, words from a list or a file are parsed
 * into answers, taken in order by whatever dialog comes up, and recorded as tab-separated
 * transcript lines. In the interactive half the call under test blocks in its own event loop, so a
 * timer armed beforehand finds the modal widget, presses its buttons and copies out what it saw.
 * The assertions run after the call returns. Timers left over are deleted after each test.
 */
#include "FloppyAwareUiService.h"
#include "MissingQtTranslations.h"
#include "TestSupport.h"
#include "TranscriptFile.h"
#include "UiService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace platform;

// QTest::addColumn and QFETCH carry values through QVariant, which needs these types declared to
// the meta-type system. The macros have to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(platform::Answer)
Q_DECLARE_METATYPE(platform::MessageButtons)
Q_DECLARE_METATYPE(platform::FileDialogRequest::Kind)

namespace {

// A password-like dialog: what it received, and a question of its own when told "si".
class FakeDialog final : public ModalDialog {
public:
    // The dialog keeps a reference to the service, so the service has to outlive it; the tests
    // declare ui first for that reason.
    FakeDialog(UiService& ui, bool secret) : m_ui(ui), m_secret(secret) {}

    QString caption() const override { return QStringLiteral("Password"); }
    QString transcriptText() const override { return QStringLiteral("Digitare la password"); }
    bool answerIsSecret() const override { return m_secret; }
    int execInteractive() override { return 0; }
    // The answer is stored before anything else, so a test can see the unmasked text. Yes then
    // raises a message box on the same service, which takes the next scripted answer while this
    // dialog is still being handled. Just Ok gives 1; Yes, Cancel and the rest give 0.
    int applyAnswer(const DialogAnswer& answer) override
    {
        received = answer;
        if (answer.button == Answer::Yes)
            m_ui.messageBox(MessageIcon::Warning, QStringLiteral("Kerbo"),
                            QStringLiteral("Le password non coincidono"));
        return answer.button == Answer::Ok ? 1 : 0;
    }

    DialogAnswer received;

private:
    UiService& m_ui;
    bool m_secret;
};

// A window driven by its links, as the wizard is: each link it knows is recorded and may raise
// a question of its own; "chiudi" ends it.
class FakeLinkedDialog final : public ModalDialog {
public:
    explicit FakeLinkedDialog(UiService& ui) : m_ui(ui) {}

    QString caption() const override { return QStringLiteral("Wizard"); }
    QString transcriptText() const override { return QString(); }
    int execInteractive() override { return 0; }
    // Reached when the script gives something other than a link, or runs out: in that case the
    // event reads "answer annulla" and the result is 0.
    int applyAnswer(const DialogAnswer& answer) override
    {
        events << QStringLiteral("answer ") + wordFromAnswer(answer);
        return answer.button == Answer::Ok ? 1 : 0;
    }
    bool followsLinks() const override { return true; }
    // The page is reported while the dialog opens, so the transcript has the "pagina" line before
    // anything that a link causes.
    void openForLinks() override
    {
        events << QStringLiteral("open");
        m_ui.pageShown(QStringLiteral("index"));
    }
    // Returns -1 to stay open and wait for the next link; another value ends the dialog and
    // becomes its result, as 7 does for "chiudi". Unknown names such as "uno" are recorded and
    // have no further effect.
    int followLink(const QString& name) override
    {
        events << QStringLiteral("link ") + name;
        if (name == QLatin1String("domanda"))
            m_ui.messageBox(MessageIcon::Question, QStringLiteral("Kerbo"), QStringLiteral("Sicuro?"),
                            MessageButtons::YesNo);
        if (name == QLatin1String("fumetto"))
            m_ui.balloonShown(QStringLiteral("Estrai.MancaFile"), QStringLiteral("Seleziona\nlo Zip"));
        return name == QLatin1String("chiudi") ? 7 : -1;
    }

    QStringList events;

private:
    UiService& m_ui;
};

// The watches of the test running; none outlives it.
QList<QPointer<QTimer>>& pendingWatches()
{
    // Guarded pointers, because a watch that has done its work deletes itself; its entry here then
    // turns null instead of dangling.
    static QList<QPointer<QTimer>> watches;
    return watches;
}

// Runs check on the modal widget that the next call opens, once it is shown: only on a modal
// other than the one active now (which is closing), and until check says it was the one it
// waited for.
void whenModalShown(std::function<bool(QWidget*)> check)
{
    // The calls under test block in a nested event loop, and a timer still fires there. This is
    // what lets a test act on a dialog that its own code is waiting for.
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(20);
    // Remembers the modal open at the time of arming. If that widget is destroyed meanwhile, the
    // guarded pointer becomes null and the next modal still counts as a new one.
    const QPointer<QWidget> before = QApplication::activeModalWidget();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, check, before] {
        QWidget* modal = QApplication::activeModalWidget();
        // When check returns false the timer goes on and check is called again 20 ms later, so a
        // check should touch the widget only after it has recognised it.
        if (modal && modal != before && check(modal)) {
            timer->stop();
            // The timer is still emitting its own signal here, so it must not be deleted on the
            // spot.
            timer->deleteLater();
        }
    });
    pendingWatches().append(timer);
    timer->start();
}

void stopPendingWatches()
{
    // Deleting the null pointer of a finished watch does nothing. The live ones must go, because
    // their checks hold references to local variables of the test that has just ended.
    for (const QPointer<QTimer>& timer : std::as_const(pendingWatches()))
        delete timer.data();
    pendingWatches().clear();
}

QAbstractButton* buttonWithText(QMessageBox* box, const QString& text)
{
    // Compares the full label and returns null when no button has it, so callers test the result
    // before they click.
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

}  // namespace

// Besides the test slots, cleanup() runs after each test and each data row, also when an assertion
// has made the test return early.
class TestUiService : public QObject {
    Q_OBJECT

private slots:
    // A dialog a test waited for in vain must not take the next test's answers.
    void cleanup() { stopPendingWatches(); }
    void answerWords_data();
    void answerWords();
    void transcriptLine_data();
    void transcriptLine();
    void malformedTranscriptLine_data();
    void malformedTranscriptLine();

    void messageBoxAnswers_data();
    void messageBoxAnswers();
    void answersTakenInOrder();
    void fileDialogAnswers_data();
    void fileDialogAnswers();
    void modalDialogAnswers_data();
    void modalDialogAnswers();
    void dialogRecordedBeforeItsOwnQuestions();
    void linkAnswers();
    void linkedDialog_data();
    void linkedDialog();

    void unattendedFromFiles();
    void unattendedWithoutAnswers();
    void unattendedRequestedByEnvironment_data();
    void unattendedRequestedByEnvironment();
    void unattendedChildProcess();

    void interactiveMessageBox_data();
    void interactiveMessageBox();
    void interactiveFileDialogCheckBox();
    void interactiveSaveAsksBeforeReplacing();
    void namesOnTheFloppyTyped_data();
    void namesOnTheFloppyTyped();
    void filesAndFoldersChosen_data();
    void filesAndFoldersChosen();
    void folderTypeInItalian();
    void dialogsStartInAFolderThatIsThere_data();
    void dialogsStartInAFolderThatIsThere();
};

void TestUiService::answerWords_data()
{
    // Each row gives the word, the fields it should parse into, and the word that those fields
    // should turn back into.
    QTest::addColumn<QString>("word");
    QTest::addColumn<Answer>("button");
    QTest::addColumn<bool>("hasText");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<bool>("hasCheckBox");
    QTest::addColumn<bool>("checkBox");
    QTest::addColumn<QString>("wordBack");

    const QStringList none;
    QTest::newRow("ok") << "ok" << Answer::Ok << false << "" << none << false << false << "ok";
    QTest::newRow("si") << "si" << Answer::Yes << false << "" << none << false << false << "si";
    QTest::newRow("no") << "no" << Answer::No << false << "" << none << false << false << "no";
    QTest::newRow("annulla") << "annulla" << Answer::Cancel << false << "" << none << false << false << "annulla";
    QTest::newRow("si-tutti") << "si-tutti" << Answer::YesToAll << false << "" << none << false << false << "si-tutti";
    QTest::newRow("no-nessuno") << "no-nessuno" << Answer::NoToAll << false << "" << none << false << false
                                << "no-nessuno";
    // A "testo:" word counts as Ok and sets hasText. That flag is what tells "testo:" with nothing
    // after it from a plain "ok", as the next row checks.
    QTest::newRow("text") << "testo:Pass word" << Answer::Ok << true << "Pass word" << none << false << false
                          << "testo:Pass word";
    QTest::newRow("empty text differs from ok")
        << "testo:" << Answer::Ok << true << "" << none << false << false << "testo:";
    // What follows "testo:" is taken as it stands. The same " casella:1" that sets the check box
    // after a path is here part of the text.
    QTest::newRow("text keeps a check box word")
        << "testo:x casella:1" << Answer::Ok << true << "x casella:1" << none << false << false << "testo:x casella:1";
    QTest::newRow("text keeps a bar") << "testo:a|b" << Answer::Ok << true << "a|b" << none << false << false
                                      << "testo:a|b";
    QTest::newRow("path") << "percorso:/a b/c.zip" << Answer::Ok << false << "" << QStringList{"/a b/c.zip"} << false
                          << false << "percorso:/a b/c.zip";
    // The bar separates paths and the trailing " casella:1" is cut off first, so the second path
    // is "/y/2.txt" without it. A single space inside a path, as in the row before, does no harm.
    QTest::newRow("paths and check box") << "percorso:/x/1.txt|/y/2.txt casella:1" << Answer::Ok << false << ""
                                         << QStringList{"/x/1.txt", "/y/2.txt"} << true << true
                                         << "percorso:/x/1.txt|/y/2.txt casella:1";
    QTest::newRow("check box off") << "percorso:/x casella:0" << Answer::Ok << false << "" << QStringList{"/x"} << true
                                   << false << "percorso:/x casella:0";
    QTest::newRow("button and check box")
        << "si casella:1" << Answer::Yes << false << "" << none << true << true << "si casella:1";
    // A word that is not recognised becomes Cancel, so it comes back as "annulla". Capitals, a
    // trailing space and an empty word are treated alike; nothing is trimmed or folded.
    QTest::newRow("unknown word") << "forse" << Answer::Cancel << false << "" << none << false << false << "annulla";
    QTest::newRow("words are lower case")
        << "OK" << Answer::Cancel << false << "" << none << false << false << "annulla";
    QTest::newRow("no padding") << "si " << Answer::Cancel << false << "" << none << false << false << "annulla";
    QTest::newRow("empty") << "" << Answer::Cancel << false << "" << none << false << false << "annulla";
}

void TestUiService::answerWords()
{
    QFETCH(QString, word);
    QFETCH(Answer, button);
    QFETCH(bool, hasText);
    QFETCH(QString, text);
    QFETCH(QStringList, paths);
    QFETCH(bool, hasCheckBox);
    QFETCH(bool, checkBox);
    QFETCH(QString, wordBack);

    const DialogAnswer answer = answerFromWord(word);
    QCOMPARE(answer.button, button);
    QCOMPARE(answer.hasText, hasText);
    QCOMPARE(answer.text, text);
    QCOMPARE(answer.paths, paths);
    QCOMPARE(answer.hasCheckBox, hasCheckBox);
    QCOMPARE(answer.checkBox, checkBox);
    // Going back to the word shows that no field was lost, which matters because the transcript
    // records answers in this form.
    QCOMPARE(wordFromAnswer(answer), wordBack);
}

void TestUiService::transcriptLine_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("line");

    QTest::newRow("plain") << "messaggio"
                           << "Kerbo"
                           << "Archivio creato"
                           << "ok"
                           << "messaggio\tKerbo\tArchivio creato\tok";
    // The line feed becomes a backslash and an n, the carriage return a backslash and an r, which
    // keeps the record on a single line.
    QTest::newRow("line breaks") << "messaggio"
                                 << "Kerbo"
                                 << "Riga uno\nRiga due\r\n"
                                 << "si"
                                 << "messaggio\tKerbo\tRiga uno\\nRiga due\\r\\n\tsi";
    QTest::newRow("tab inside") << "dialogo"
                                << "A\tB"
                                << "x"
                                << "chiuso"
                                << "dialogo\tA\\tB\tx\tchiuso";
    // The text is C:\Temp\n with a real backslash before the n, not a line break. Each backslash
    // is doubled in the record, so the reader can tell this from an escaped line feed.
    QTest::newRow("backslashes") << "apri-file"
                                 << "Apri"
                                 << "C:\\Temp\\n"
                                 << "percorso:\\\\srv"
                                 << "apri-file\tApri\tC:\\\\Temp\\\\n\tpercorso:\\\\\\\\srv";
    // Empty fields keep their tabs: three separators are written even when just the kind is filled
    // in.
    QTest::newRow("empty fields") << "suono"
                                  << ""
                                  << ""
                                  << ""
                                  << "suono\t\t\t";
    QTest::newRow("not ASCII") << "messaggio"
                               << "Attenzione"
                               << "Già presente: «è»"
                               << "no"
                               << "messaggio\tAttenzione\tGià presente: «è»\tno";
}

void TestUiService::transcriptLine()
{
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QFETCH(QString, answer);
    QFETCH(QString, line);

    const ShownDialog shown{kind, caption, text, answer};
    QCOMPARE(UnattendedUiService::transcriptLine(shown), line);
    // Readers split the transcript at line feeds, so one left unescaped would break a record in
    // two.
    QVERIFY(!line.contains(QLatin1Char('\n')));
    // The same line is parsed again, which proves that the escapes can be undone without loss.
    const std::optional<ShownDialog> back = TranscriptFile::parseLine(line);
    QVERIFY(back);
    QCOMPARE(back->kind, kind);
    QCOMPARE(back->caption, caption);
    QCOMPARE(back->text, text);
    QCOMPARE(back->answer, answer);
}

void TestUiService::malformedTranscriptLine_data()
{
    QTest::addColumn<QString>("line");
    // A record has exactly four fields, so both two tabs and four tabs are refused.
    QTest::newRow("three fields") << "messaggio\tKerbo\tok";
    QTest::newRow("five fields") << "messaggio\tKerbo\tx\tok\textra";
    // "\b" is none of the escapes the writer produces. Refusing it, like a backslash with nothing
    // after it, keeps a damaged line from being read as something else.
    QTest::newRow("unknown escape") << "messaggio\tKer\\bo\tx\tok";
    QTest::newRow("lone backslash at the end") << "messaggio\tKerbo\tx\tok\\";
}

void TestUiService::malformedTranscriptLine()
{
    QFETCH(QString, line);
    QVERIFY(!TranscriptFile::parseLine(line));
}

void TestUiService::messageBoxAnswers_data()
{
    QTest::addColumn<MessageButtons>("buttons");
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<Answer>("pressed");
    QTest::addColumn<QString>("recorded");

    const QStringList empty;
    QTest::newRow("ok on OK") << MessageButtons::Ok << QStringList{"ok"} << Answer::Ok << "ok";
    QTest::newRow("ok on OK/Annulla") << MessageButtons::OkCancel << QStringList{"ok"} << Answer::Ok << "ok";
    // "ok" stands for the affirmative button, whichever the box has. On a Sì/No box it presses
    // Yes, and the record shows "si", the button pressed, and not the word in the script.
    QTest::newRow("ok on Sì/No") << MessageButtons::YesNo << QStringList{"ok"} << Answer::Yes << "si";
    QTest::newRow("ok on Sì/No/Annulla") << MessageButtons::YesNoCancel << QStringList{"ok"} << Answer::Yes << "si";
    // With no answer left the box counts as closed: Cancel if it has that button, otherwise No,
    // and Ok where that is the sole button. The record says "chiuso" in place of a button.
    QTest::newRow("closed OK") << MessageButtons::Ok << empty << Answer::Ok << "chiuso";
    QTest::newRow("closed OK/Annulla") << MessageButtons::OkCancel << empty << Answer::Cancel << "chiuso";
    QTest::newRow("closed Sì/No") << MessageButtons::YesNo << empty << Answer::No << "chiuso";
    QTest::newRow("closed Sì/No/Annulla") << MessageButtons::YesNoCancel << empty << Answer::Cancel << "chiuso";
    QTest::newRow("no on Sì/No") << MessageButtons::YesNo << QStringList{"no"} << Answer::No << "no";
    QTest::newRow("annulla on Sì/No/Annulla")
        << MessageButtons::YesNoCancel << QStringList{"annulla"} << Answer::Cancel << "annulla";
    // An answer that names a button the box lacks has the same effect as closing it. The answer is
    // still used up, as the check of answersLeft() shows.
    QTest::newRow("si does not fit OK") << MessageButtons::Ok << QStringList{"si"} << Answer::Ok << "chiuso";
    QTest::newRow("no does not fit OK/Annulla")
        << MessageButtons::OkCancel << QStringList{"no"} << Answer::Cancel << "chiuso";
    QTest::newRow("annulla does not fit Sì/No")
        << MessageButtons::YesNo << QStringList{"annulla"} << Answer::No << "chiuso";
    QTest::newRow("si-tutti does not fit")
        << MessageButtons::YesNoCancel << QStringList{"si-tutti"} << Answer::Cancel << "chiuso";
    QTest::newRow("text does not fit") << MessageButtons::OkCancel << QStringList{"testo:x"} << Answer::Cancel
                                       << "chiuso";
    QTest::newRow("path does not fit") << MessageButtons::YesNo << QStringList{"percorso:/a"} << Answer::No << "chiuso";
}

void TestUiService::messageBoxAnswers()
{
    QFETCH(MessageButtons, buttons);
    QFETCH(QStringList, script);
    QFETCH(Answer, pressed);
    QFETCH(QString, recorded);

    ScriptedUiService ui(script);
    QCOMPARE(ui.messageBox(MessageIcon::Question, "Kerbo", "Continuare?", buttons), pressed);
    QCOMPARE(ui.answersLeft(), 0);
    QCOMPARE(ui.shown().size(), 1);
    QCOMPARE(ui.shown().at(0).kind, QStringLiteral("messaggio"));
    QCOMPARE(ui.shown().at(0).caption, QStringLiteral("Kerbo"));
    QCOMPARE(ui.shown().at(0).text, QStringLiteral("Continuare?"));
    QCOMPARE(ui.shown().at(0).answer, recorded);
}

void TestUiService::answersTakenInOrder()
{
    // Three answers serve four message boxes and dialogs: "no" for A, the path for the folder
    // dialog, and the added "si" for B. C finds none left and is closed, which on a Sì/No box
    // means No.
    ScriptedUiService ui({"no", "percorso:/dest"});
    ui.addAnswer(QStringLiteral("si"));
    QList<ShownDialog> seen;
    // The recorder is called as things are shown, and the sound counts too; seen must end up as
    // long as shown().
    ui.setRecorder([&seen](const ShownDialog& shown) { seen.append(shown); });

    QCOMPARE(ui.messageBox(MessageIcon::Question, "A", "1", MessageButtons::YesNo), Answer::No);
    ui.beep();  // takes no answer
    // Three answers less the one taken by the first box; a beep that took one would leave 1 here
    // and shift the later answers.
    QCOMPARE(ui.answersLeft(), 2);
    FileDialogRequest folder;
    folder.kind = FileDialogRequest::Kind::Folder;
    QCOMPARE(ui.fileDialog(folder).paths, QStringList{"/dest"});
    QCOMPARE(ui.messageBox(MessageIcon::Question, "B", "2", MessageButtons::YesNo), Answer::Yes);
    QCOMPARE(ui.messageBox(MessageIcon::Question, "C", "3", MessageButtons::YesNo), Answer::No);

    QStringList kinds;
    QStringList answers;
    for (const ShownDialog& shown : ui.shown()) {
        kinds << shown.kind;
        answers << shown.answer;
    }
    QCOMPARE(kinds, (QStringList{"messaggio", "suono", "cartella", "messaggio", "messaggio"}));
    QCOMPARE(answers, (QStringList{"no", "", "percorso:/dest", "si", "chiuso"}));
    QCOMPARE(seen.size(), ui.shown().size());
    QCOMPARE(seen.at(2).answer, QStringLiteral("percorso:/dest"));
}

void TestUiService::fileDialogAnswers_data()
{
    QTest::addColumn<FileDialogRequest::Kind>("kind");
    QTest::addColumn<QString>("checkBoxText");
    QTest::addColumn<bool>("checkedAtStart");
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<bool>("checkBox");
    QTest::addColumn<QString>("recordedKind");
    QTest::addColumn<QString>("recordedAnswer");

    using Kind = FileDialogRequest::Kind;
    const QStringList none;
    QTest::newRow("open") << Kind::OpenFile << "" << false << QStringList{"percorso:/a/x.zip"} << true
                          << QStringList{"/a/x.zip"} << false << "apri-file"
                          << "percorso:/a/x.zip";
    // A dialog for one file returns the first path alone, while the record keeps the whole answer
    // as it was scripted.
    QTest::newRow("open one of several") << Kind::OpenFile << "" << false << QStringList{"percorso:/a|/b"} << true
                                         << QStringList{"/a"} << false << "apri-file"
                                         << "percorso:/a|/b";
    QTest::newRow("open several") << Kind::OpenFiles << "" << false << QStringList{"percorso:/a 1|/b 2"} << true
                                  << QStringList{"/a 1", "/b 2"} << false << "apri-file"
                                  << "percorso:/a 1|/b 2";
    QTest::newRow("files and folders") << Kind::OpenFilesAndFolders << "Sola lettura" << false
                                       << QStringList{"percorso:/a/cartella|/b/file casella:1"} << true
                                       << QStringList{"/a/cartella", "/b/file"} << true << "apri-file"
                                       << "percorso:/a/cartella|/b/file casella:1";
    // The default suffix "zip" is added to a name that has none: "/out/nuovo" becomes
    // "/out/nuovo.zip". The record still shows what was typed. A name that already has a suffix,
    // like ".exe" in the next row, is left alone.
    QTest::newRow("save adds the suffix") << Kind::SaveFile << "" << false << QStringList{"percorso:/out/nuovo"} << true
                                          << QStringList{"/out/nuovo.zip"} << false << "salva-file"
                                          << "percorso:/out/nuovo";
    QTest::newRow("save keeps a suffix") << Kind::SaveFile << "" << false << QStringList{"percorso:/out/nuovo.exe"}
                                         << true << QStringList{"/out/nuovo.exe"} << false << "salva-file"
                                         << "percorso:/out/nuovo.exe";
    QTest::newRow("folder") << Kind::Folder << "" << false << QStringList{"percorso:/dest"} << true
                            << QStringList{"/dest"} << false << "cartella"
                            << "percorso:/dest";
    QTest::newRow("check box ticked") << Kind::OpenFile << "Sola lettura" << false
                                      << QStringList{"percorso:/a casella:1"} << true << QStringList{"/a"} << true
                                      << "apri-file"
                                      << "percorso:/a casella:1";
    // The box starts ticked and the answer's 0 clears it, so an explicit state overrides the
    // initial one.
    QTest::newRow("check box cleared") << Kind::OpenFile << "Sola lettura" << true
                                       << QStringList{"percorso:/a casella:0"} << true << QStringList{"/a"} << false
                                       << "apri-file"
                                       << "percorso:/a casella:0";
    // Without a "casella" part the box keeps its starting state, here ticked.
    QTest::newRow("check box left alone") << Kind::OpenFile << "Sola lettura" << true << QStringList{"percorso:/a"}
                                          << true << QStringList{"/a"} << true << "apri-file"
                                          << "percorso:/a";
    // The request has no check box text, so there is no box and the 1 is ignored; the path is
    // accepted all the same.
    QTest::newRow("no check box to tick") << Kind::OpenFile << "" << false << QStringList{"percorso:/a casella:1"}
                                          << true << QStringList{"/a"} << false << "apri-file"
                                          << "percorso:/a casella:1";
    QTest::newRow("annulla") << Kind::SaveFile << "" << false << QStringList{"annulla"} << false << none << false
                             << "salva-file"
                             << "annulla";
    // "ok" names no path, so there is nothing to accept. The record says "chiuso", unlike
    // "annulla" above, which is a proper answer to a file dialog and is recorded under its own
    // name.
    QTest::newRow("ok cancels") << Kind::Folder << "" << false << QStringList{"ok"} << false << none << false
                                << "cartella"
                                << "chiuso";
    QTest::newRow("text cancels") << Kind::OpenFile << "" << false << QStringList{"testo:/a"} << false << none << false
                                  << "apri-file"
                                  << "chiuso";
    // Even a dialog that was not accepted reports the check box, with the state it started in.
    QTest::newRow("none left") << Kind::OpenFiles << "Sola lettura" << true << none << false << none << true
                               << "apri-file"
                               << "chiuso";
}

void TestUiService::fileDialogAnswers()
{
    QFETCH(FileDialogRequest::Kind, kind);
    QFETCH(QString, checkBoxText);
    QFETCH(bool, checkedAtStart);
    QFETCH(QStringList, script);
    QFETCH(bool, accepted);
    QFETCH(QStringList, paths);
    QFETCH(bool, checkBox);
    QFETCH(QString, recordedKind);
    QFETCH(QString, recordedAnswer);

    FileDialogRequest request;
    request.kind = kind;
    request.caption = QStringLiteral("Scegli");
    request.directory = QStringLiteral("/archivi");
    request.fileName = QStringLiteral("nuovo.zip");
    // This suffix and the file name go into every request; the rows for the open and folder kinds
    // expect their paths without the suffix added.
    request.defaultSuffix = QStringLiteral("zip");
    request.checkBoxText = checkBoxText;
    request.checkBoxChecked = checkedAtStart;

    ScriptedUiService ui(script);
    const FileDialogResult result = ui.fileDialog(request);
    QCOMPARE(result.accepted, accepted);
    QCOMPARE(result.paths, paths);
    QCOMPARE(result.checkBox, checkBox);
    QCOMPARE(ui.shown().size(), 1);
    QCOMPARE(ui.shown().at(0).kind, recordedKind);
    QCOMPARE(ui.shown().at(0).caption, QStringLiteral("Scegli"));
    // The text recorded for a file dialog is the starting folder and the proposed name joined by a
    // slash.
    QCOMPARE(ui.shown().at(0).text, QStringLiteral("/archivi/nuovo.zip"));
    QCOMPARE(ui.shown().at(0).answer, recordedAnswer);
}

void TestUiService::modalDialogAnswers_data()
{
    QTest::addColumn<bool>("secret");
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<int>("result");
    QTest::addColumn<Answer>("received");
    QTest::addColumn<QString>("receivedText");
    QTest::addColumn<QString>("recorded");

    // The dialog itself receives "segreta", while the record gets three asterisks in its place.
    QTest::newRow("secret text masked") << true << QStringList{"testo:segreta"} << 1 << Answer::Ok << "segreta"
                                        << "testo:***";
    // The mask is the same for an empty text, so the transcript does not reveal that nothing was
    // typed.
    QTest::newRow("empty secret masked") << true << QStringList{"testo:"} << 1 << Answer::Ok << ""
                                         << "testo:***";
    // The backslash appears once because shown() holds the plain text; doubling it is left to
    // transcriptLine().
    QTest::newRow("plain text shown") << false << QStringList{"testo:C:\\dest"} << 1 << Answer::Ok << "C:\\dest"
                                      << "testo:C:\\dest";
    // An answer without text has nothing to hide and is recorded as it is, even on a secret
    // dialog.
    QTest::newRow("ok on a secret dialog") << true << QStringList{"ok"} << 1 << Answer::Ok << ""
                                           << "ok";
    QTest::newRow("si-tutti") << false << QStringList{"si-tutti"} << 0 << Answer::YesToAll << ""
                              << "si-tutti";
    QTest::newRow("none left closes") << true << QStringList{} << 0 << Answer::Cancel << ""
                                      << "chiuso";
}

void TestUiService::modalDialogAnswers()
{
    QFETCH(bool, secret);
    QFETCH(QStringList, script);
    QFETCH(int, result);
    QFETCH(Answer, received);
    QFETCH(QString, receivedText);
    QFETCH(QString, recorded);

    ScriptedUiService ui(script);
    FakeDialog dialog(ui, secret);
    QCOMPARE(ui.runDialog(dialog), result);
    QCOMPARE(dialog.received.button, received);
    QCOMPARE(dialog.received.text, receivedText);
    QCOMPARE(ui.shown().size(), 1);
    const ShownDialog& shown = ui.shown().at(0);
    QCOMPARE(shown.kind, QStringLiteral("dialogo"));
    QCOMPARE(shown.caption, QStringLiteral("Password"));
    QCOMPARE(shown.text, QStringLiteral("Digitare la password"));
    QCOMPARE(shown.answer, recorded);
}

// A dialog's own follow-up question comes after the dialog in the record, as a person saw it.
void TestUiService::dialogRecordedBeforeItsOwnQuestions()
{
    // "si" goes to the dialog, whose applyAnswer then raises the message box that takes "ok".
    // Recording the dialog after applyAnswer had returned would put the two in the opposite order.
    ScriptedUiService ui({"si", "ok"});
    FakeDialog dialog(ui, true);
    ui.runDialog(dialog);
    QCOMPARE(ui.shown().size(), 2);
    QCOMPARE(ui.shown().at(0).kind, QStringLiteral("dialogo"));
    QCOMPARE(ui.shown().at(1).kind, QStringLiteral("messaggio"));
    QCOMPARE(ui.shown().at(1).answer, QStringLiteral("ok"));
}

// A link answer names a link; to anything but a window of links it is no answer.
void TestUiService::linkAnswers()
{
    const DialogAnswer link = answerFromWord(QStringLiteral("collegamento:avanti"));
    QVERIFY(link.hasLink);
    QCOMPARE(link.link, QStringLiteral("avanti"));
    QCOMPARE(wordFromAnswer(link), QStringLiteral("collegamento:avanti"));
    QVERIFY(!answerFromWord(QStringLiteral("ok")).hasLink);

    // One link each for a message box, a file dialog and a dialog that does not follow links. Each
    // takes its answer and behaves as if closed: No, not accepted, and Cancel with result 0.
    ScriptedUiService ui({"collegamento:a", "collegamento:b", "collegamento:c"});
    QCOMPARE(ui.messageBox(MessageIcon::Question, "Kerbo", "Sicuro?", MessageButtons::YesNo), Answer::No);
    FileDialogRequest open;
    QVERIFY(!ui.fileDialog(open).accepted);
    FakeDialog dialog(ui, false);
    QCOMPARE(ui.runDialog(dialog), 0);
    QCOMPARE(dialog.received.button, Answer::Cancel);
    QStringList answers;
    for (const ShownDialog& shown : ui.shown())
        answers << shown.answer;
    QCOMPARE(answers, (QStringList{"chiuso", "chiuso", "chiuso"}));
}

void TestUiService::linkedDialog_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("transcript");

    // The line is written when the window opens, before an answer is known, so its last field
    // stays empty. The text is empty too, because transcriptText() returns nothing here.
    const QString opened = QStringLiteral("dialogo\tWizard\t\t");
    const QString page = QStringLiteral("pagina\t\tindex\t");
    // "si" is not given to the window: the link "domanda" raises a question first, and that
    // question takes it. After "fumetto" the script is empty, so the window gets Cancel, which
    // adds an event but no transcript line.
    QTest::newRow("links until none is left")
        << QStringList{"collegamento:uno", "collegamento:domanda", "si", "collegamento:fumetto"} << 0
        << QStringList{"open", "link uno", "link domanda", "link fumetto", "answer annulla"}
        << QStringList{opened, page, "messaggio\tKerbo\tSicuro?\tsi",
                       "fumetto\tEstrai.MancaFile\tSeleziona\\nlo Zip\t"};
    // "ok" is no link, so it goes to applyAnswer and ends the window with 1. The link after it is
    // not followed.
    QTest::newRow("another answer ends it")
        << QStringList{"collegamento:uno", "ok", "collegamento:due"} << 1
        << QStringList{"open", "link uno", "answer ok"} << QStringList{opened, page};
    // followLink returns 7, which ends the window directly; no "answer" event appears, because
    // applyAnswer is not called.
    QTest::newRow("a link that ends it") << QStringList{"collegamento:chiudi", "collegamento:due"} << 7
                                         << QStringList{"open", "link chiudi"} << QStringList{opened, page};
}

// Recorded as it opens; then one link per answer, the questions they raise taking theirs.
void TestUiService::linkedDialog()
{
    QFETCH(QStringList, script);
    QFETCH(int, result);
    QFETCH(QStringList, events);
    QFETCH(QStringList, transcript);

    QTemporaryDir dir;
    const QString answers = dir.filePath("risposte.txt");
    const QString lines = dir.filePath("trascrizione.txt");
    // The answers file has one answer to a line.
    QVERIFY(writeFile(answers, (script.join('\n') + '\n').toUtf8()));
    UnattendedUiService ui(answers, lines);
    FakeLinkedDialog dialog(ui);
    QCOMPARE(ui.runDialog(dialog), result);
    QCOMPARE(dialog.events, events);
    QCOMPARE(readLines(lines), transcript);
}

void TestUiService::unattendedFromFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString answers = dir.filePath("risposte.txt");
    const QString transcript = dir.filePath("trascrizione.txt");
    // Four lines, three answers: the carriage return after "si" is dropped and the empty line is
    // skipped. The space in "pw 1" and the one in "/a b.zip" are kept.
    QVERIFY(writeFile(answers, "si\r\n\ntesto:pw 1\npercorso:/a b.zip|/c.zip casella:1\n"));
    // The line already there has to survive, since the service adds to an existing transcript and
    // does not start it afresh.
    QVERIFY(writeFile(transcript, "precedente\t\t\t\n"));

    UnattendedUiService ui(answers, transcript);
    QCOMPARE(ui.answersLeft(), 3);
    QCOMPARE(ui.messageBox(MessageIcon::Question, "Kerbo", "Sovrascrivere\n\"a.txt\"?", MessageButtons::YesNoCancel),
             Answer::Yes);
    FakeDialog password(ui, true);
    QCOMPARE(ui.runDialog(password), 1);
    QCOMPARE(password.received.text, QStringLiteral("pw 1"));
    FileDialogRequest open;
    open.kind = FileDialogRequest::Kind::OpenFiles;
    open.caption = QStringLiteral("Aggiungi");
    open.directory = QStringLiteral("/home/u");
    open.checkBoxText = QStringLiteral("Cartelle");
    const FileDialogResult files = ui.fileDialog(open);
    QCOMPARE(files.paths, (QStringList{"/a b.zip", "/c.zip"}));
    QVERIFY(files.checkBox);
    ui.beep();
    // The three answers are used up by now, so this box is closed. On a box with just OK that
    // still returns Ok, and the record says "chiuso".
    QCOMPARE(ui.messageBox(MessageIcon::Error, "Errore", "Tab\there", MessageButtons::Ok), Answer::Ok);

    QCOMPARE(readLines(transcript), (QStringList{"precedente\t\t\t", "messaggio\tKerbo\tSovrascrivere\\n\"a.txt\"?\tsi",
                                                 "dialogo\tPassword\tDigitare la password\ttesto:***",
                                                 "apri-file\tAggiungi\t/home/u\tpercorso:/a b.zip|/c.zip casella:1",
                                                 "suono\t\t\t", "messaggio\tErrore\tTab\\there\tchiuso"}));
}

void TestUiService::unattendedWithoutAnswers()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString transcript = dir.filePath("trascrizione.txt");
    // An answers file that does not exist is treated like an empty one: the service works, and its
    // dialogs are closed.
    UnattendedUiService ui(dir.filePath("mancante.txt"), transcript);
    QCOMPARE(ui.answersLeft(), 0);
    FakeDialog dialog(ui, false);
    QCOMPARE(ui.runDialog(dialog), 0);
    QCOMPARE(dialog.received.button, Answer::Cancel);
    QCOMPARE(readLines(transcript), QStringList{"dialogo\tPassword\tDigitare la password\tchiuso"});
}

void TestUiService::unattendedRequestedByEnvironment_data()
{
    QTest::addColumn<QByteArray>("answers");
    QTest::addColumn<QByteArray>("transcript");
    QTest::addColumn<bool>("requested");
    // A variable set to an empty value counts as not set. Either variable alone, with a value, is
    // enough to ask for the unattended service.
    QTest::newRow("both empty") << QByteArray() << QByteArray() << false;
    QTest::newRow("answers alone") << QByteArray("/r.txt") << QByteArray() << true;
    QTest::newRow("transcript alone") << QByteArray() << QByteArray("/t.txt") << true;
    QTest::newRow("both") << QByteArray("/r.txt") << QByteArray("/t.txt") << true;
}

void TestUiService::unattendedRequestedByEnvironment()
{
    QFETCH(QByteArray, answers);
    QFETCH(QByteArray, transcript);
    QFETCH(bool, requested);
    EnvironmentOverride environment;
    environment.set(UnattendedUiService::answersVariable, QFile::decodeName(answers));
    environment.set(UnattendedUiService::transcriptVariable, QFile::decodeName(transcript));
    QCOMPARE(UnattendedUiService::requestedByEnvironment(), requested);
    const std::unique_ptr<UnattendedUiService> ui(UnattendedUiService::fromEnvironment());
    QCOMPARE(ui != nullptr, requested);
}

// The real environment variables, in a process of their own; the lines are in the transcript
// while the process still runs, so a killed run keeps them.
void TestUiService::unattendedChildProcess()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString answers = dir.filePath("risposte.txt");
    const QString transcript = dir.filePath("trascrizione.txt");
    QVERIFY(writeFile(answers, "no\n"));

    QProcess child;
    // The variables go into a copy of the environment that is given to the child, so this process
    // and the tests that follow do not see them.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(UnattendedUiService::answersVariable, answers);
    environment.insert(UnattendedUiService::transcriptVariable, transcript);
    child.setProcessEnvironment(environment);
    child.start(helperProgram(), {"unattended"});
    QVERIFY(child.waitForStarted());
    QByteArray output;
    // Each read empties the pipe, and the output may arrive in pieces. The condition therefore
    // appends to output on each poll and searches the whole of it.
    QTRY_VERIFY_WITH_TIMEOUT((output += child.readAllStandardOutput()).contains("pronto"), 15000);
    QCOMPARE(output, QByteArray("no\npronto\n"));
    // Not yet ended: what is there was flushed as it happened.
    QCOMPARE(readLines(transcript), (QStringList{"messaggio\tDomanda\tSovrascrivere\\n\"a.txt\"?\tno",
                                                 "shell\tavvia\tkerbo ?Apri?/archivi/a b.zip?\t"}));
    // Killed only after the transcript has been checked, because a normal exit could have written
    // buffered lines and hidden a missing flush.
    child.kill();
    QVERIFY(child.waitForFinished());
}

void TestUiService::interactiveMessageBox_data()
{
    QTest::addColumn<MessageButtons>("buttons");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("press");  // a button text, or empty for Escape
    QTest::addColumn<Answer>("answer");

    QTest::newRow("OK") << MessageButtons::Ok << QStringList{"OK"} << "OK" << Answer::Ok;
    // Escape has to give the same answers as a scripted box that is closed: Ok here, No on Sì/No,
    // and Cancel where there is such a button.
    QTest::newRow("escape on OK") << MessageButtons::Ok << QStringList{"OK"} << "" << Answer::Ok;
    QTest::newRow("Annulla") << MessageButtons::OkCancel << QStringList{"OK", "Annulla"} << "Annulla" << Answer::Cancel;
    QTest::newRow("Sì") << MessageButtons::YesNo << QStringList{"Sì", "No"} << "Sì" << Answer::Yes;
    QTest::newRow("escape on Sì/No") << MessageButtons::YesNo << QStringList{"Sì", "No"} << "" << Answer::No;
    QTest::newRow("No of three") << MessageButtons::YesNoCancel << QStringList{"Sì", "No", "Annulla"} << "No"
                                 << Answer::No;
    QTest::newRow("escape of three") << MessageButtons::YesNoCancel << QStringList{"Sì", "No", "Annulla"} << ""
                                     << Answer::Cancel;
}

void TestUiService::interactiveMessageBox()
{
    QFETCH(MessageButtons, buttons);
    QFETCH(QStringList, texts);
    QFETCH(QString, press);
    QFETCH(Answer, answer);

    QStringList seenTexts;
    QString defaultText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    // Armed before messageBox(), which does not return until the box is closed. The box is gone by
    // then, so the check copies what it needs into local variables and the comparisons are made
    // afterwards.
    whenModalShown([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return false;
        for (QAbstractButton* button : box->buttons())
            seenTexts << button->text();
        defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
        icon = box->icon();
        format = box->textFormat();
        if (press.isEmpty())
            QTest::keyClick(box, Qt::Key_Escape);
        else if (QAbstractButton* button = buttonWithText(box, press))
            button->click();
        return true;
    });
    InteractiveUiService ui;
    QCOMPARE(ui.messageBox(MessageIcon::Warning, "Kerbo", "<b>a.zip</b>", buttons), answer);
    // Button order differs between platforms and styles, so both lists are sorted before they are
    // compared.
    seenTexts.sort();
    QStringList expected = texts;
    expected.sort();
    QCOMPARE(seenTexts, expected);
    // The first text in each row is the affirmative button, which is expected to be the default.
    QCOMPARE(defaultText, texts.constFirst());
    QCOMPARE(icon, QMessageBox::Warning);
    // Plain text keeps a file name that looks like markup, such as the "<b>a.zip</b>" used here,
    // from being rendered.
    QCOMPARE(format, Qt::PlainText);
}

void TestUiService::interactiveFileDialogCheckBox()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFile(dir.filePath("a.zip"), "PK"));

    bool checkBoxFound = false;
    QString windowTitle;
    whenModalShown([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return false;
        windowTitle = dialog->windowTitle();
        // Looks for a check box that is both visible and labelled as requested, because Qt's
        // dialog may have check boxes of its own.
        for (QCheckBox* box : dialog->findChildren<QCheckBox*>()) {
            if (box->text() == QLatin1String("Sola lettura") && box->isVisible()) {
                checkBoxFound = true;
                box->setChecked(true);
            }
        }
        // "fileNameEdit" is the object name of the name field in Qt's own dialog. A native dialog
        // has no such child widget.
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            edit->setText(dir.filePath("a.zip"));
        // QFileDialog makes accept() protected while it is public in QDialog. The cast makes the
        // call possible, and as the method is virtual, QFileDialog's version still runs.
        static_cast<QDialog*>(dialog)->accept();
        return true;
    });
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::OpenFile;
    request.directory = dir.path();
    request.filter = QStringLiteral("File Kerbo (*.zip);;Tutti i Files(*.*) (*)");
    request.checkBoxText = QStringLiteral("Sola lettura");
    InteractiveUiService ui;
    const FileDialogResult result = ui.fileDialog(request);
    QVERIFY(checkBoxFound);
    QCOMPARE(windowTitle, QStringLiteral("Apri"));  // no caption asked for: not Qt's English one
    QVERIFY(result.accepted);
    QCOMPARE(result.paths, QStringList{dir.filePath("a.zip")});
    QVERIFY(result.checkBox);
}

// Refusing to replace goes back to the dialog; cancelling it then gives nothing.
void TestUiService::interactiveSaveAsksBeforeReplacing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString existing = dir.filePath("a.zip");
    QVERIFY(writeFile(existing, "PK"));

    QString question;
    int dialogsShown = 0;
    // Kept in a named std::function because the check arms itself again for the next modal and so
    // has to refer to itself. It lives until the test ends, past the fileDialog() call that needs
    // it.
    std::function<bool(QWidget*)> answer = [&](QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            ++dialogsShown;
            if (dialogsShown == 1) {
                // Typed in: selectFile() depends on the dialog having listed the folder already.
                if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    edit->setText(existing);
                // Armed before accept(), because accepting may open the question and block there.
                // The file dialog is the active modal at this moment, so the new watch ignores it
                // and waits for the next one.
                whenModalShown(answer);
                static_cast<QDialog*>(dialog)->accept();
            } else {
                // Second showing, after the refusal: cancelling here ends the call with no path.
                dialog->reject();
            }
            return true;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            question = box->text();
            // Armed again before the click, since pressing No closes the box and brings back the
            // file dialog, which this watch has to catch.
            whenModalShown(answer);
            if (QAbstractButton* no = buttonWithText(box, "No"))
                no->click();
            return true;
        }
        return false;
    };
    whenModalShown(answer);
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::SaveFile;
    request.caption = QStringLiteral("Salva con nome");
    request.directory = dir.path();
    InteractiveUiService ui;
    const FileDialogResult result = ui.fileDialog(request);
    QCOMPARE(question, QStringLiteral("a.zip esiste già.\nSostituirlo?"));
    // The sequence is file dialog, question, file dialog. A count of 1 would mean that the refusal
    // had ended the call.
    QCOMPARE(dialogsShown, 2);
    QVERIFY(!result.accepted);
    QVERIFY(result.paths.isEmpty());
}

void TestUiService::namesOnTheFloppyTyped_data()
{
    QTest::addColumn<FileDialogRequest::Kind>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("onFloppy");
    QTest::newRow("open") << FileDialogRequest::Kind::OpenFile << QStringLiteral("A:\\pacco.zip") << true;
    // The drive letter works in lower case as well, and the path is returned as typed, without
    // correcting its case or slashes.
    QTest::newRow("save") << FileDialogRequest::Kind::SaveFile << QStringLiteral("a:\\nuovo\\pacco.zip") << true;
    QTest::newRow("folder") << FileDialogRequest::Kind::Folder << QStringLiteral("A:\\") << true;
    QTest::newRow("a local name stays local")
        << FileDialogRequest::Kind::SaveFile << QStringLiteral("pacco.zip") << false;
}

// Qt's dialog alone would look for "A:\..." in the folder it shows.
void TestUiService::namesOnTheFloppyTyped()
{
    QFETCH(FileDialogRequest::Kind, kind);
    QFETCH(QString, typed);
    QFETCH(bool, onFloppy);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    bool typedIn = false;
    // The watch ends with the first file dialog, even if its name field is not found; typedIn then
    // stays false and shows that as the cause. Accepting in either case keeps the call from
    // blocking.
    whenModalShown([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        auto* edit = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (edit) {
            edit->setText(typed);
            typedIn = true;
        }
        if (dialog)
            static_cast<QDialog*>(dialog)->accept();
        return dialog != nullptr;
    });
    FileDialogRequest request;
    request.kind = kind;
    request.directory = dir.path();
    FloppyAwareUiService ui;
    const FileDialogResult result = ui.fileDialog(request);
    QVERIFY(typedIn);
    QVERIFY(result.accepted);
    // Names on A: come back unchanged, whereas "pacco.zip" is completed with the folder the dialog
    // shows.
    QCOMPARE(result.paths, QStringList{onFloppy ? typed : dir.filePath(typed)});
}

void TestUiService::filesAndFoldersChosen_data()
{
    // selected holds names picked in the list and typed a name entered by hand; a row uses one or
    // the other. shownAfter is the folder shown when the dialog stays open.
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("shownAfter");
    QTest::newRow("a folder and a file selected") << QStringList{"cartella", "file.txt"} << QString() << true << "";
    QTest::newRow("a folder alone selected") << QStringList{"cartella"} << QString() << true << "";
    // The name field's completion can select the folder shown itself: it is not chosen.
    QTest::newRow("the folder shown is left out") << QStringList{".", "file.txt"} << QString() << true << "";
    // Typed and Enter pressed in the name field, a folder's name opens it.
    QTest::newRow("a folder typed opens it") << QStringList() << "cartella" << false << "cartella";
    QTest::newRow("a file typed is chosen") << QStringList() << "file.txt" << true << "";
}

// The add dialog takes folders as it takes files: the accept button adds what the list selects.
void TestUiService::filesAndFoldersChosen()
{
    QFETCH(QStringList, selected);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QString, shownAfter);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("cartella/dentro")));
    QVERIFY(writeFile(dir.filePath("file.txt"), "testo"));

    QString buttonText;
    QString folderAfter;
    whenModalShown([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        auto* list = dialog ? dialog->findChild<QListView*>(QStringLiteral("listView")) : nullptr;
        auto* edit = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        // Gives null if a widget is missing, and the check then returns false and is tried again
        // at the next tick.
        auto* model = list ? qobject_cast<QFileSystemModel*>(list->model()) : nullptr;
        // The folder's rows come from a thread, and the focus once the window is active.
        if (!model || !model->index(dir.filePath("file.txt")).isValid() ||
            !model->index(dir.filePath("cartella")).isValid() || QApplication::activeWindow() != dialog)
            return false;
        if (typed.isEmpty()) {
            list->setFocus();
            // cleanPath turns the "." of the third row into the folder itself, whose index is the
            // one the dialog is showing.
            for (const QString& name : selected)
                list->selectionModel()->select(model->index(QDir::cleanPath(dir.filePath(name))),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
            QPushButton* add = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open);
            // Read before the click, because the click closes the dialog.
            buttonText = add->text();
            QTest::mouseClick(add, Qt::LeftButton);
        } else {
            edit->setFocus();
            edit->setText(typed);
            QTest::keyClick(edit, Qt::Key_Return);
        }
        // Still open means that the entry was not accepted but opened as a folder. Its path is
        // noted and the dialog rejected, as fileDialog() would otherwise go on waiting.
        if (dialog->isVisible()) {
            folderAfter = dialog->directory().absolutePath();
            dialog->reject();
        }
        return true;
    });
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::OpenFilesAndFolders;
    request.directory = dir.path();
    request.filter = QStringLiteral("Tutti i Files (*.*) (*)");
    request.checkBoxText = QStringLiteral("Salva il percorso originale");
    FloppyAwareUiService ui;
    const FileDialogResult result = ui.fileDialog(request);
    QCOMPARE(result.accepted, accepted);
    if (accepted) {
        QStringList expected;
        // "." is left out, as the folder shown is not a choice. The names in the rows are already
        // in alphabetical order, so just the result needs sorting.
        for (const QString& name : typed.isEmpty() ? selected : QStringList{typed})
            if (name != QLatin1String("."))
                expected << dir.filePath(name);
        QStringList chosen = result.paths;
        chosen.sort();
        QCOMPARE(chosen, expected);
    } else {
        // For the typed "cartella", the dialog must now show that folder, one level below the one
        // it started in.
        QCOMPARE(folderAfter, dir.filePath(shownAfter));
    }
    // Qt calls the button "Open" again when a folder is selected.
    if (!selected.isEmpty())
        QCOMPARE(buttonText, QStringLiteral("Aggiungi"));
}

// Where a dialog starts: never the folder the program was started in.
struct StartingFolder : InteractiveUiService {
    using InteractiveUiService::startingFolder;
};

void TestUiService::dialogsStartInAFolderThatIsThere_data()
{
    // Three forms: "~" asks for no folder, a leading "!" passes the rest on as it stands, and
    // anything else is taken below the test's folder.
    QTest::addColumn<QString>("asked");     // below the test's folder, "~" for none
    QTest::addColumn<QString>("expected");  // below the test's folder, "~" for home
    QTest::newRow("a folder that is there") << "archivi"
                                            << "archivi";
    // Neither "nuova" nor "sotto" exists, so the search climbs to the nearest folder that does:
    // "archivi".
    QTest::newRow("one still to be made") << "archivi/nuova/sotto"
                                          << "archivi";
    QTest::newRow("none asked for") << "~"
                                    << "~";
    // The relative name "archivi" is not looked up in the current folder; the answer is the home
    // folder, as it is for a path on A:.
    QTest::newRow("a name, not a path") << "!archivi"
                                        << "~";
    QTest::newRow("on the drive A:") << "!A:\\"
                                     << "~";
}

void TestUiService::dialogsStartInAFolderThatIsThere()
{
    QFETCH(QString, asked);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("archivi")));
    // For example, "!A:\" becomes "A:\", "archivi" becomes a full path in the temporary folder,
    // and "~" becomes an empty string.
    const auto resolve = [&dir](const QString& path) {
        if (path == QLatin1String("~"))
            return QString();
        return path.startsWith(QLatin1Char('!')) ? path.mid(1) : dir.filePath(path);
    };
    const QString home = QDir::homePath();
    const QString result = StartingFolder::startingFolder(resolve(asked));
    QCOMPARE(result, expected == QLatin1String("~") ? home : dir.filePath(expected));
}

// The file dialogs' type column says "Cartella", which Qt's Italian texts leave in English.
void TestUiService::folderTypeInItalian()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    MissingQtTranslations translations;
    QVERIFY(QCoreApplication::installTranslator(&translations));
    const QString type = QFileIconProvider().type(QFileInfo(dir.path()));
    // Removed before the comparisons, since a failing QCOMPARE returns at once and the last check
    // needs the untranslated text.
    QCoreApplication::removeTranslator(&translations);
    QCOMPARE(type, QStringLiteral("Cartella"));
    // Without the translator the type is "Folder" again, which shows that the Italian word came
    // from it and not from the system's language.
    QCOMPARE(QFileIconProvider().type(QFileInfo(dir.path())), QStringLiteral("Folder"));
}

// QTEST_MAIN creates the application object that the widgets, timers and translators here depend
// on. The moc output follows because the class is defined in this .cpp file.
QTEST_MAIN(TestUiService)
#include "tst_platform_uiservice.moc"
