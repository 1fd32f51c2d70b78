/*
 * Supplies file dialogs that also take a typed path on the drive A:. newFileDialog() builds the
 * dialog; accept() looks at the name field and either keeps a floppy path or lets the base dialog
 * choose; chosenPaths() then reads the result back. Qt's own widget dialog is a must, because the
 * typed name is read from its line edit.
 */
#include "FloppyAwareUiService.h"

#include "ChoosingFileDialog.h"
#include "FloppyPath.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>

namespace platform {

namespace {

class FloppyAwareFileDialog final : public ChoosingFileDialog {
public:
    using ChoosingFileDialog::ChoosingFileDialog;

    QStringList chosenFloppyOrLocal() const
    {
        return m_floppyPath.isEmpty() ? chosenPaths() : QStringList{m_floppyPath};
    }

    void accept() override
    {
        const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString typed = edit ? edit->text().trimmed() : QString();
        // Set afresh on each accept, so a floppy path from an earlier one never hides a later
        // local choice.
        m_floppyPath = FloppyPath::isOnFloppy(typed) ? typed : QString();
        // Qt's own accept would look for the name in the folder shown.
        if (m_floppyPath.isEmpty())
            ChoosingFileDialog::accept();
        else
            QDialog::accept();
    }

private:
    QString m_floppyPath;
};

}  // namespace

std::unique_ptr<QFileDialog> FloppyAwareUiService::newFileDialog(const QString& caption,
                                                                 const FileDialogRequest& request) const
{
    auto dialog = std::make_unique<FloppyAwareFileDialog>(QApplication::activeWindow(), caption,
                                                          startingFolder(request.directory), request.filter);
    // A platform's native dialog would not come through accept().
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    if (request.kind == FileDialogRequest::Kind::OpenFilesAndFolders)
        dialog->chooseFilesAndFolders(QStringLiteral("Aggiungi"));
    return dialog;
}

QStringList FloppyAwareUiService::chosenPaths(const QFileDialog& dialog) const
{
    // The cast holds only for dialogs made by newFileDialog() above.
    return static_cast<const FloppyAwareFileDialog&>(dialog).chosenFloppyOrLocal();
}

}  // namespace platform
