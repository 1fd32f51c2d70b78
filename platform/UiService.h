#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QFileDialog;

namespace platform {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };

// The buttons a person can press; Cancel also stands for closing a dialog with Escape.
enum class Answer { Ok, Yes, No, Cancel, YesToAll, NoToAll };

// What a dialog was answered with: the button, and the text, paths and check box that go
// with it. The unattended answer words map onto it one to one (see answerFromWord).
struct DialogAnswer {
    Answer button = Answer::Cancel;
    QString text;
    QStringList paths;
    bool checkBox = false;
    bool hasCheckBox = false;  // the answer said "casella:…"
    bool hasText = false;      // the answer said "testo:…", even with an empty value
    QString diskImage;         // "disco:IMAGE": the floppy image to put in the drive first
    QString link;              // "collegamento:NAME": an "app:" link of the wizard to follow
    bool hasLink = false;
    int cancelAtPercent = -1;  // "interrompi:N": a long operation's "Annulla", once N % is done
};

// "ok", "si", "no", "annulla", "si-tutti", "no-nessuno", "testo:VALUE",
// "percorso:P1|P2", "disco:IMAGE", "collegamento:NAME", "interrompi" or "interrompi:N"; every word
// but "testo:", "disco:", "collegamento:" and "interrompi" may be followed by " casella:1" (or
// " casella:0"). "testo:", "percorso:" and "disco:" press OK; a link presses no button, so a
// dialog that follows no links reads it as closing, and so does "interrompi", which only the
// wait dialog of a long operation takes. A word that is none of these reads as Cancel.
DialogAnswer answerFromWord(const QString& word);
QString wordFromAnswer(const DialogAnswer& answer);

// A modal dialog of the program (one class per dialog resource): the real widget, and how it
// takes an answer without a person. The class sets its own state from the answer exactly as a
// person pressing that button would, and returns the dialog's result code.
class ModalDialog {
public:
    virtual ~ModalDialog() = default;
    virtual QString caption() const = 0;
    // What the dialog says, for the transcript.
    virtual QString transcriptText() const = 0;
    // Text answers are secrets (passwords): the transcript masks them.
    virtual bool answerIsSecret() const { return false; }
    // Shows the real dialog and waits for the person.
    virtual int execInteractive() = 0;
    // Takes an answer; closing the dialog arrives as Answer::Cancel.
    virtual int applyAnswer(const DialogAnswer& answer) = 0;

    // A window that a person drives by the "app:" links of its pages (the wizard). Without a
    // person it is opened without waiting, then takes one "collegamento:NAME" answer after the
    // other while it stays open; any other answer, or none left, goes to applyAnswer and ends it.
    virtual bool followsLinks() const { return false; }
    virtual void openForLinks() {}
    // Follows the link as a click would; the result code when that ended the window, else -1.
    virtual int followLink(const QString& name)
    {
        (void)name;
        return -1;
    }
};

struct FileDialogRequest {
    // OpenFilesAndFolders: several files, folders among them (an add takes folders whole).
    enum class Kind { OpenFile, OpenFiles, OpenFilesAndFolders, SaveFile, Folder };
    Kind kind = Kind::OpenFile;
    QString caption;
    QString directory;  // where it starts; empty or not there: the nearest folder above, or home
    QString fileName;
    QString filter;         // Qt form: "File Kerbo (*.zip);;Tutti i Files(*.*) (*)"
    QString defaultSuffix;  // without the dot
    bool confirmOverwrite = true;
    QString checkBoxText;  // not empty: the dialog carries this check box
    QString labelText;     // not empty: a label shown beside the check box
    bool checkBoxChecked = false;
};

struct FileDialogResult {
    bool accepted = false;
    QStringList paths;
    bool checkBox = false;
};

// Every dialog and message box that waits for a person goes through here, so that every
// operation runs headless in tests and in unattended runs.
class UiService {
public:
    virtual ~UiService() = default;

    // The first button of the set is the default.
    virtual Answer messageBox(MessageIcon icon, const QString& caption, const QString& text,
                              MessageButtons buttons = MessageButtons::Ok) = 0;
    virtual int runDialog(ModalDialog& dialog) = 0;
    virtual FileDialogResult fileDialog(const FileDialogRequest& request) = 0;
    // Puts a floppy image in the drive A:; false when the drive cannot take it.
    using DiskInserter = std::function<bool(const QString& image)>;
    // The prompt for a disk of a multi-disk archive: a message box with OK and Cancel and no
    // icon; true for OK, after which the disk asked for is taken to be in the drive. A person
    // changes the disk by hand; an answer without a person changes it through insertDisk.
    virtual bool diskChangePrompt(const QString& caption, const QString& text, const DiskInserter& insertDisk);
    // The system sound (exclamation).
    virtual void beep() = 0;
    // False when nobody is there to answer (tests and unattended runs).
    virtual bool isInteractive() const = 0;
    // Asked by the wait dialog of a long operation, percentDone of its work done: whether an
    // answer without a person presses its "Annulla" now. A person presses the button itself.
    virtual bool cancelRequested(const QString& caption, int percentDone)
    {
        (void)caption;
        (void)percentDone;
        return false;
    }

    // What the wizard shows without waiting for an answer: a page (by its title) and a balloon
    // message (by its "coord.ini" section and key, "Estrai.MancaFile"). Only records keep them.
    virtual void pageShown(const QString& title) { (void)title; }
    virtual void balloonShown(const QString& key, const QString& text)
    {
        (void)key;
        (void)text;
    }

    // The service in use; the interactive one unless another was installed.
    static UiService& current();
    // Installs a service (not owned); nullptr goes back to the default.
    static void setCurrent(UiService* service);
};

// Real Qt dialogs with Italian buttons (Sì, No, OK, Annulla).
class InteractiveUiService : public UiService {
public:
    Answer messageBox(MessageIcon icon, const QString& caption, const QString& text, MessageButtons buttons) override;
    int runDialog(ModalDialog& dialog) override;
    FileDialogResult fileDialog(const FileDialogRequest& request) override;
    void beep() override;
    bool isInteractive() const override { return true; }

protected:
    // The file dialog to show, and what the person chose in it.
    virtual std::unique_ptr<QFileDialog> newFileDialog(const QString& caption, const FileDialogRequest& request) const;
    // The folder a dialog asked to start in request.directory starts in.
    static QString startingFolder(const QString& directory);
    virtual QStringList chosenPaths(const QFileDialog& dialog) const;
};

// One dialog or message box as it was shown and answered.
struct ShownDialog {
    // "messaggio", "dialogo", "apri-file", "salva-file", "cartella", "suono"; "pagina" (text: the
    // page's title) and "fumetto" (caption: section.key, text: the message) from the wizard;
    // "attesa" (the wait dialog's "Annulla" pressed by an answer); the unattended shell adds
    // "shell" lines (caption: "apri", "avvia" or "posta").
    QString kind;
    QString caption;
    QString text;
    // The answer word ("ok" on a message box as the button it pressed), "testo:***" for a
    // secret, "chiuso" when none was left or the answer did not fit.
    QString answer;
    // Message boxes only: the icon shown.
    MessageIcon icon = MessageIcon::None;
};

// Answers from a queue, in order, and a record of everything shown; each message box, dialog or
// file dialog takes the next answer, a beep none. "percorso:P1|P2" gives a dialog of several
// files all its paths (folders too, where it takes folders), any other one the first. A dialog asked when the queue is empty is
// answered as closing it (Escape: Cancel, else No, else OK) and recorded as "chiuso".
// Message boxes: "ok" presses the default (first) button and is recorded as the button pressed
// ("si" on Sì/No); an answer that is not one of the box's buttons counts as closing it.
// Modal dialogs get the answer as it is. File dialogs: "percorso:" accepts (the save dialog adds
// the default suffix to a name without one), " casella:N" sets the check box, anything else
// cancels. The record's text of a file dialog is the folder and name it proposes. A disk-change
// prompt answered "disco:IMAGE" puts the image in the drive A: and presses OK; "ok" presses OK
// with the drive as it is. "disco:" fits no other box; an image the drive does not take closes
// the prompt. A window that follows links is recorded as it opens (with no answer), then takes
// its links as ModalDialog says.
class ScriptedUiService : public UiService {
public:
    ScriptedUiService() = default;
    explicit ScriptedUiService(const QStringList& answerWords);

    void addAnswer(const DialogAnswer& answer);
    void addAnswer(const QString& word);
    qsizetype answersLeft() const;

    const QList<ShownDialog>& shown() const { return m_shown; }
    // Called for every dialog shown, after it is recorded.
    void setRecorder(std::function<void(const ShownDialog&)> recorder);

    Answer messageBox(MessageIcon icon, const QString& caption, const QString& text, MessageButtons buttons) override;
    int runDialog(ModalDialog& dialog) override;
    FileDialogResult fileDialog(const FileDialogRequest& request) override;
    bool diskChangePrompt(const QString& caption, const QString& text, const DiskInserter& insertDisk) override;
    void beep() override;
    bool isInteractive() const override { return false; }
    void pageShown(const QString& title) override;
    void balloonShown(const QString& key, const QString& text) override;
    // The next answer, when it is "interrompi:N" and N % is done, is taken and recorded ("attesa").
    bool cancelRequested(const QString& caption, int percentDone) override;

protected:
    // Every dialog shown, in order, after it is recorded; before the dialog takes its answer.
    virtual void recorded(const ShownDialog&) {}

private:
    bool takeAnswer(DialogAnswer* answer);
    int runLinkedDialog(ModalDialog& dialog);
    void record(const QString& kind, const QString& caption, const QString& text, const QString& answer,
                MessageIcon icon);
    void record(const QString& kind, const QString& caption, const QString& text, const QString& answer);

    QList<DialogAnswer> m_answers;
    QList<ShownDialog> m_shown;
    std::function<void(const ShownDialog&)> m_recorder;
};

// Unattended runs, chosen by the environment: KERBO_RISPOSTE names the answers file (one answer
// word a line; blank lines and a carriage return before the line break are ignored) and
// KERBO_TRASCRIZIONE the transcript, where every dialog shown is appended as
// kind<TAB>caption<TAB>text<TAB>answer (see TranscriptFile). Either variable alone, when not
// empty, makes the run unattended; a missing answers file means every dialog is closed.
class UnattendedUiService final : public ScriptedUiService {
public:
    UnattendedUiService(const QString& answersFile, const QString& transcriptFile);

    static constexpr const char* answersVariable = "KERBO_RISPOSTE";
    static constexpr const char* transcriptVariable = "KERBO_TRASCRIZIONE";

    // True when the environment asks for an unattended run.
    static bool requestedByEnvironment();
    // The service the environment asks for (the caller owns it), or nullptr.
    static UnattendedUiService* fromEnvironment();
    // The transcript the environment names, empty when none.
    static QString transcriptFromEnvironment();
    // For a run with no screen that nobody scripted: every question is answered as closing the
    // dialog, and the messages go to standard error so the person at the terminal reads them.
    static UnattendedUiService* forHeadlessRun();

    // One transcript line without its line break.
    static QString transcriptLine(const ShownDialog& shown);

protected:
    void recorded(const ShownDialog& shown) override;

private:
    QString m_transcriptFile;
    bool m_bEchoMessages = false;
};

}  // namespace platform
