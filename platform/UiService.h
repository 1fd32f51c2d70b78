#pragma once

#include <QString>
#include <QStringList>

#include <functional>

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
};

// "ok", "si", "no", "annulla", "si-tutti", "no-nessuno", "testo:VALUE",
// "percorso:P1|P2" optionally followed by " casella:1" (or " casella:0").
// A word that is none of these reads as Cancel.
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
};

struct FileDialogRequest {
    enum class Kind { OpenFile, OpenFiles, SaveFile, Folder };
    Kind kind = Kind::OpenFile;
    QString caption;
    QString directory;
    QString fileName;
    QString filter;          // Qt form: "File Kerbo (*.zip);;Tutti i Files(*.*) (*)"
    QString defaultSuffix;   // without the dot
    bool confirmOverwrite = true;
    QString checkBoxText;    // not empty: the dialog carries this check box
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

    // The first button of the set is the default unless defaultButton names another.
    virtual Answer messageBox(MessageIcon icon, const QString& caption, const QString& text,
                              MessageButtons buttons = MessageButtons::Ok) = 0;
    virtual int runDialog(ModalDialog& dialog) = 0;
    virtual FileDialogResult fileDialog(const FileDialogRequest& request) = 0;
    // The system sound (exclamation).
    virtual void beep() = 0;
    // False when nobody is there to answer (tests and unattended runs).
    virtual bool isInteractive() const = 0;

    // The service in use; the interactive one unless another was installed.
    static UiService& current();
    // Installs a service (not owned); nullptr goes back to the default.
    static void setCurrent(UiService* service);
};

// Real Qt dialogs with Italian buttons (Sì, No, OK, Annulla).
class InteractiveUiService final : public UiService {
public:
    Answer messageBox(MessageIcon icon, const QString& caption, const QString& text,
                      MessageButtons buttons) override;
    int runDialog(ModalDialog& dialog) override;
    FileDialogResult fileDialog(const FileDialogRequest& request) override;
    void beep() override;
    bool isInteractive() const override { return true; }
};

// One dialog or message box as it was shown and answered.
struct ShownDialog {
    QString kind;     // "messaggio", "dialogo", "apri", "salva", "cartella", "suono"
    QString caption;
    QString text;
    QString answer;   // the answer word, "testo:***" for a secret, "chiuso" when none was left
};

// Answers from a queue, in order, and a record of everything shown. A dialog asked when the
// queue is empty is answered as closing it (Escape / Cancel / No).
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

    Answer messageBox(MessageIcon icon, const QString& caption, const QString& text,
                      MessageButtons buttons) override;
    int runDialog(ModalDialog& dialog) override;
    FileDialogResult fileDialog(const FileDialogRequest& request) override;
    void beep() override;
    bool isInteractive() const override { return false; }

private:
    bool takeAnswer(DialogAnswer* answer);
    void record(ShownDialog shown);

    QList<DialogAnswer> m_answers;
    QList<ShownDialog> m_shown;
    std::function<void(const ShownDialog&)> m_recorder;
};

// Unattended runs, chosen by the environment: KERBO_RISPOSTE names the answers file and
// KERBO_TRASCRIZIONE the transcript, where every dialog shown is appended as
// kind<TAB>caption<TAB>text<TAB>answer with line breaks written \n and tabs \t.
class UnattendedUiService final : public ScriptedUiService {
public:
    UnattendedUiService(const QString& answersFile, const QString& transcriptFile);

    // True when the environment asks for an unattended run.
    static bool requestedByEnvironment();
    // The service the environment asks for, or nullptr.
    static UnattendedUiService* fromEnvironment();

    // One transcript line without its line break.
    static QString transcriptLine(const ShownDialog& shown);

private:
    QString m_transcriptFile;
};

}  // namespace platform
