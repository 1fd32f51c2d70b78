/*
 * Answers dialogs from a queue instead of a person and keeps a record of what was shown. A dialog
 * takes the answer at the front, turns it into its own result and passes through record, which
 * stores the entry and tells the recorder. Answers must therefore be queued in the order the
 * dialogs come: one that does not fit is still used up, and the dialog counts as closed. Only
 * cancelRequested and diskChangePrompt look first and leave an answer meant for something else.
 */
#include "UiService.h"

#include "MessageButtonSet.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace platform {

namespace {

// The record's answer for a dialog closed without an answer that fits it.
const QString closedWord = QStringLiteral("chiuso");

QString fileDialogKind(FileDialogRequest::Kind kind)
{
    switch (kind) {
    case FileDialogRequest::Kind::OpenFile:
    case FileDialogRequest::Kind::OpenFiles:
    case FileDialogRequest::Kind::OpenFilesAndFolders:
        return QStringLiteral("apri-file");
    case FileDialogRequest::Kind::SaveFile:
        return QStringLiteral("salva-file");
    case FileDialogRequest::Kind::Folder:
        return QStringLiteral("cartella");
    }
    return {};
}

// Where the dialog starts, as a person would see it: the folder and the proposed name.
QString proposedPath(const FileDialogRequest& request)
{
    // Without a name the folder alone is shown. An absolute name wins over the folder; otherwise
    // "/home" and "a.txt" give "/home/a.txt".
    if (request.fileName.isEmpty())
        return request.directory;
    if (request.directory.isEmpty() || QDir::isAbsolutePath(request.fileName))
        return request.fileName;
    return QDir(request.directory).filePath(request.fileName);
}

// The save dialog adds the default suffix to a name typed without one.
QString withDefaultSuffix(const QString& path, const QString& suffix)
{
    // With suffix "txt", "nota" becomes "nota.txt" and "nota.doc" stays. "v1.2" stays too, since
    // "2" counts as its suffix.
    if (suffix.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + suffix;
}

}  // namespace

ScriptedUiService::ScriptedUiService(const QStringList& answerWords)
{
    for (const QString& word : answerWords)
        addAnswer(word);
}

void ScriptedUiService::addAnswer(const DialogAnswer& answer)
{
    m_answers.append(answer);
}

void ScriptedUiService::addAnswer(const QString& word)
{
    addAnswer(answerFromWord(word));
}

qsizetype ScriptedUiService::answersLeft() const
{
    return m_answers.size();
}

void ScriptedUiService::setRecorder(std::function<void(const ShownDialog&)> recorder)
{
    m_recorder = std::move(recorder);
}

// Can be asked repeatedly as the work advances. With cancelAtPercent 50 at the front, 49 leaves
// the answer queued and 50 or more takes it; a negative value marks an answer that is not for
// this.
bool ScriptedUiService::cancelRequested(const QString& caption, int percentDone)
{
    if (m_answers.isEmpty() || m_answers.constFirst().cancelAtPercent < 0 ||
        percentDone < m_answers.constFirst().cancelAtPercent)
        return false;
    // Taken before recording, because a recorder may show dialogs of its own, and they must find
    // the next answer in front.
    const DialogAnswer answer = m_answers.takeFirst();
    record(QStringLiteral("attesa"), caption, QString(), wordFromAnswer(answer));
    return true;
}

// Leaves *answer untouched when the queue is empty, so callers pass a default DialogAnswer and go
// on with that.
bool ScriptedUiService::takeAnswer(DialogAnswer* answer)
{
    if (m_answers.isEmpty())
        return false;
    *answer = m_answers.takeFirst();
    return true;
}

void ScriptedUiService::record(const QString& kind, const QString& caption, const QString& text, const QString& answer)
{
    record(kind, caption, text, answer, MessageIcon::None);
}

void ScriptedUiService::record(const QString& kind, const QString& caption, const QString& text, const QString& answer,
                               MessageIcon icon)
{
    // A copy: a recorder may show more dialogs, which grows the list.
    const ShownDialog shown{kind, caption, text, answer, icon};
    // Stored before the recorder runs, so dialogs the recorder shows are listed after this one.
    m_shown.append(shown);
    if (m_recorder)
        m_recorder(shown);
    recorded(shown);
}

Answer ScriptedUiService::messageBox(MessageIcon icon, const QString& caption, const QString& text,
                                     MessageButtons buttons)
{
    DialogAnswer answer;
    const bool answered = takeAnswer(&answer);
    // A message box has no text, paths, check box, link or disk: such answers do not fit it.
    const bool plainButton = !answer.hasText && !answer.hasLink && answer.paths.isEmpty() && !answer.hasCheckBox &&
                             answer.diskImage.isEmpty();
    const MessageButtonSet set(buttons);
    // Starts from the answer that closing the box gives; it stands when the queue is empty, the
    // answer does not fit or the box lacks that button.
    Answer pressed = set.closingAnswer();
    QString word = closedWord;
    if (answered && plainButton) {
        // Ok means the default button, whichever that is, so one word can answer boxes with
        // different buttons.
        const Answer button = answer.button == Answer::Ok ? set.defaultAnswer() : answer.button;
        if (set.contains(button)) {
            pressed = button;
            // The word is made from the button really pressed, so an Ok turned into the default is
            // recorded as that default.
            DialogAnswer pressedAnswer;
            pressedAnswer.button = pressed;
            word = wordFromAnswer(pressedAnswer);
        }
    }
    record(QStringLiteral("messaggio"), caption, text, word, icon);
    return pressed;
}

int ScriptedUiService::runDialog(ModalDialog& dialog)
{
    if (dialog.followsLinks())
        return runLinkedDialog(dialog);
    DialogAnswer answer;
    QString word = closedWord;
    // A link presses nothing on a dialog without links: it stays "chiuso".
    if (takeAnswer(&answer) && !answer.hasLink) {
        // Text typed into a secret field is masked, so it never reaches the record or the
        // recorder.
        word = answer.hasText && dialog.answerIsSecret() ? QStringLiteral("testo:***") : wordFromAnswer(answer);
    }
    // Recorded before the answer is applied: the transcript shows the dialog as it opened, and
    // dialogs raised by applying the answer follow it.
    record(QStringLiteral("dialogo"), dialog.caption(), dialog.transcriptText(), word);
    return dialog.applyAnswer(answer);
}

int ScriptedUiService::runLinkedDialog(ModalDialog& dialog)
{
    // Recorded as it opens: its pages, and the dialogs its links raise, come after it.
    record(QStringLiteral("dialogo"), dialog.caption(), dialog.transcriptText(), QString());
    dialog.openForLinks();
    DialogAnswer answer;
    // Links are followed one after another until an answer without a link ends the dialog. Dialogs
    // raised by a link draw on the same queue, so their answers stand between this dialog's own.
    while (takeAnswer(&answer)) {
        if (!answer.hasLink)
            return dialog.applyAnswer(answer);
        // A negative result means the dialog stays open for the next answer; zero or more closes
        // it with that result.
        const int result = dialog.followLink(answer.link);
        if (result >= 0)
            return result;
    }
    // The queue ran out with the dialog still open, so it ends on a default answer.
    return dialog.applyAnswer(DialogAnswer{});
}

void ScriptedUiService::pageShown(const QString& title)
{
    record(QStringLiteral("pagina"), QString(), title, QString());
}

void ScriptedUiService::balloonShown(const QString& key, const QString& text)
{
    record(QStringLiteral("fumetto"), key, text, QString());
}

FileDialogResult ScriptedUiService::fileDialog(const FileDialogRequest& request)
{
    DialogAnswer answer;
    const bool answered = takeAnswer(&answer);
    FileDialogResult result;
    // The box keeps its initial state unless an accepting answer sets it; without a text there is
    // no box and the result is false.
    result.checkBox = !request.checkBoxText.isEmpty() && request.checkBoxChecked;
    QString word = closedWord;
    if (answered && !answer.paths.isEmpty()) {
        result.accepted = true;
        const bool several = request.kind == FileDialogRequest::Kind::OpenFiles ||
                             request.kind == FileDialogRequest::Kind::OpenFilesAndFolders;
        // Kinds that return one path take the first and drop the rest, though the record still
        // shows the answer as it was given.
        result.paths = several ? answer.paths : QStringList{answer.paths.constFirst()};
        if (request.kind == FileDialogRequest::Kind::SaveFile)
            result.paths.first() = withDefaultSuffix(result.paths.first(), request.defaultSuffix);
        if (answer.hasCheckBox && !request.checkBoxText.isEmpty())
            result.checkBox = answer.checkBox;
        word = wordFromAnswer(answer);
    } else if (answered && answer.button == Answer::Cancel && !answer.hasText && !answer.hasLink) {
        // A plain Cancel is recorded under its own word rather than as closed; the result is not
        // accepted either way.
        word = wordFromAnswer(answer);
    }
    record(fileDialogKind(request.kind), request.caption, proposedPath(request), word);
    return result;
}

bool ScriptedUiService::diskChangePrompt(const QString& caption, const QString& text, const DiskInserter& insertDisk)
{
    // An answer without a disk stays queued for the base class's prompt.
    if (m_answers.isEmpty() || m_answers.constFirst().diskImage.isEmpty())
        return UiService::diskChangePrompt(caption, text, insertDisk);
    const DialogAnswer answer = m_answers.takeFirst();
    // The answer is used up even when there is no inserter or it fails; the record then says
    // closed.
    const bool inserted = insertDisk && insertDisk(answer.diskImage);
    record(QStringLiteral("messaggio"), caption, text, inserted ? wordFromAnswer(answer) : closedWord,
           MessageIcon::None);
    return inserted;
}

void ScriptedUiService::beep()
{
    // Takes no answer, so a sound does not shift the queue.
    record(QStringLiteral("suono"), QString(), QString(), QString());
}

}  // namespace platform
