/*
 * Shows message boxes and file dialogs with Italian texts, translating the program's own enums and
 * requests into Qt's and the user's choice back again. A file request passes through caption,
 * dialog creation, mode and optional check box, and then a loop that shows the same dialog until a
 * choice stands or the user cancels. The question about replacing a file goes through messageBox,
 * so it looks and answers like the other message boxes. These calls block while their dialog is
 * open.
 */
#include "UiService.h"

#include "MessageButtonSet.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {

QMessageBox::Icon qtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler that
    // warns about switches can point out an icon added later.
    return QMessageBox::NoIcon;
}

// messageBox uses this mapping in both directions, to add the buttons and to recognise the pressed
// one, so two answers on the same box must not share a Qt button.
QMessageBox::StandardButton qtButton(Answer answer)
{
    switch (answer) {
    case Answer::Ok:
        return QMessageBox::Ok;
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::YesToAll:
    case Answer::NoToAll:
        break;  // never on a message box: those dialogs have their own class
    }
    return QMessageBox::NoButton;
}

// Replaces Qt's own button text, which would follow Qt's translation instead of the program's
// language. An answer added to qtButton needs a text here too, or its button comes out blank.
QString buttonText(Answer answer)
{
    switch (answer) {
    case Answer::Ok:
        return QStringLiteral("OK");
    case Answer::Yes:
        return QStringLiteral("Sì");
    case Answer::No:
        return QStringLiteral("No");
    case Answer::Cancel:
        return QStringLiteral("Annulla");
    case Answer::YesToAll:
    case Answer::NoToAll:
        break;
    }
    return {};
}

void configureMode(QFileDialog& dialog, FileDialogRequest::Kind kind)
{
    // Besides the file mode, each kind sets its own word for the accept button; the labels common
    // to all kinds follow after the switch.
    switch (kind) {
    case FileDialogRequest::Kind::OpenFile:
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Apri"));
        break;
    case FileDialogRequest::Kind::OpenFiles:
        dialog.setFileMode(QFileDialog::ExistingFiles);
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Apri"));
        break;
    case FileDialogRequest::Kind::OpenFilesAndFolders:
        // Folders are chosen in Kerbo's own dialog (FloppyAwareUiService); here only files.
        dialog.setFileMode(QFileDialog::ExistingFiles);
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Aggiungi"));
        break;
    case FileDialogRequest::Kind::SaveFile:
        // A file to be saved usually does not exist yet, so the modes that demand an existing one
        // would refuse its name.
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Salva"));
        break;
    case FileDialogRequest::Kind::Folder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Seleziona"));
        break;
    }
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Annulla"));
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Cerca in:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nome file:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo file:"));
}

// Without a caption the dialog would show Qt's own English title.
QString captionFor(const FileDialogRequest& request)
{
    if (!request.caption.isEmpty())
        return request.caption;
    // The fallback follows the kind of request. The result also serves as the title of the replace
    // question in fileDialog.
    switch (request.kind) {
    case FileDialogRequest::Kind::OpenFile:
    case FileDialogRequest::Kind::OpenFiles:
    case FileDialogRequest::Kind::OpenFilesAndFolders:
        return QStringLiteral("Apri");
    case FileDialogRequest::Kind::SaveFile:
        return QStringLiteral("Salva con nome");
    case FileDialogRequest::Kind::Folder:
        return QStringLiteral("Sfoglia per cartelle");
    }
    return {};
}

// Qt's own widget lays itself out in a grid; the check box goes in a row of its own below.
QCheckBox* addCheckBox(QFileDialog& dialog, const FileDialogRequest& request)
{
    // A native dialog offers no widget layout to extend, so the extra row needs Qt's own dialog.
    // This must be set before the layout is asked for below.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The dialog owns the check box and its row, so the returned pointer is good only while the
    // dialog lives.
    auto* checkBox = new QCheckBox(request.checkBoxText, &dialog);
    checkBox->setChecked(request.checkBoxChecked);
    auto* row = new QWidget(&dialog);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    if (!request.labelText.isEmpty())
        rowLayout->addWidget(new QLabel(request.labelText, row));
    rowLayout->addWidget(checkBox);
    rowLayout->addStretch();
    // Rows count from 0, so rowCount() is the first free one: a grid with rows 0 to 3 gets the new
    // row at 4, stretched over all columns.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(row, grid->rowCount(), 0, 1, grid->columnCount());
    else if (dialog.layout())
        dialog.layout()->addWidget(row);
    return checkBox;
}

}  // namespace

// Returns the program's own Answer, never a Qt code. The active window becomes the parent, so the
// box is modal above it; with no active window it stands alone.
Answer InteractiveUiService::messageBox(MessageIcon icon, const QString& caption, const QString& text,
                                        MessageButtons buttons)
{
    const MessageButtonSet set(buttons);
    QMessageBox box(qtIcon(icon), caption, text, QMessageBox::NoButton, QApplication::activeWindow());
    // Texts carry file names; none of them is markup.
    box.setTextFormat(Qt::PlainText);
    for (const Answer answer : set.answers())
        box.addButton(qtButton(answer))->setText(buttonText(answer));
    // The default and escape buttons are looked up among those already added, so both calls must
    // come after the loop.
    box.setDefaultButton(qtButton(set.defaultAnswer()));
    box.setEscapeButton(qtButton(set.closingAnswer()));
    const int pressed = box.exec();
    for (const Answer answer : set.answers()) {
        if (pressed == qtButton(answer))
            return answer;
    }
    // If the code from exec matches no button of the set, the result is the same as closing the
    // box.
    return set.closingAnswer();
}

int InteractiveUiService::runDialog(ModalDialog& dialog)
{
    return dialog.execInteractive();
}

// Returns when the user cancels or a choice passes all checks. On cancel the paths are left as
// they were constructed, but the check box state is still reported.
FileDialogResult InteractiveUiService::fileDialog(const FileDialogRequest& request)
{
    const QString caption = captionFor(request);
    const std::unique_ptr<QFileDialog> shown = newFileDialog(caption, request);
    QFileDialog& dialog = *shown;
    configureMode(dialog, request.kind);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // Qt adds this suffix to a typed name that has none: with "txt", "note" comes back as
    // "note.txt". The existence test below therefore looks at the final name.
    dialog.setDefaultSuffix(request.defaultSuffix);
    // The replace question is asked below, in Italian like every other one.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QCheckBox* checkBox = request.checkBoxText.isEmpty() ? nullptr : addCheckBox(dialog, request);

    FileDialogResult result;
    // Each continue runs exec on the same object, so the user returns to the dialog with its check
    // box as they left it.
    while (dialog.exec() == QDialog::Accepted) {
        const QStringList paths = chosenPaths(dialog);
        if (paths.isEmpty())
            continue;
        // Asked only when saving, where there is a single path. Anything but Yes, including
        // closing the question, leads back to the dialog rather than cancelling the request.
        const bool mustConfirm = request.kind == FileDialogRequest::Kind::SaveFile && request.confirmOverwrite &&
                                 QFileInfo::exists(paths.first());
        if (mustConfirm &&
            messageBox(MessageIcon::Warning, caption,
                       QStringLiteral("%1 esiste già.\nSostituirlo?").arg(QFileInfo(paths.first()).fileName()),
                       MessageButtons::YesNo) != Answer::Yes)
            continue;
        result.accepted = true;
        result.paths = paths;
        break;
    }
    // Read here because the check box is destroyed with the dialog on return. It is null when the
    // request had no check box text, which gives false.
    result.checkBox = checkBox && checkBox->isChecked();
    return result;
}

QString InteractiveUiService::startingFolder(const QString& directory)
{
    // Never the folder the program happened to be started in.
    for (QString folder = directory; QDir::isAbsolutePath(folder); folder = QFileInfo(folder).path()) {
        // Climbs to the nearest folder that exists: for /home/u/docs/old with docs deleted it
        // gives /home/u. A path to a file gives the folder holding it. An empty or relative path
        // never enters the loop and gives the home folder.
        if (QFileInfo(folder).isDir())
            return folder;
        // The root is its own parent; without this test the loop would not end if even the root
        // failed the check above.
        if (folder == QFileInfo(folder).path())
            break;
    }
    return QDir::homePath();
}

std::unique_ptr<QFileDialog> InteractiveUiService::newFileDialog(const QString& caption,
                                                                 const FileDialogRequest& request) const
{
    return std::make_unique<QFileDialog>(QApplication::activeWindow(), caption, startingFolder(request.directory),
                                         request.filter);
}

// fileDialog takes the selection only from here, so the overwrite check and the returned result
// see the same paths.
QStringList InteractiveUiService::chosenPaths(const QFileDialog& dialog) const
{
    return dialog.selectedFiles();
}

void InteractiveUiService::beep()
{
    QApplication::beep();
}

}  // namespace platform
