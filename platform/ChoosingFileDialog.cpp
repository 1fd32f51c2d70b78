#include "ChoosingFileDialog.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace platform {

ChoosingFileDialog::ChoosingFileDialog(QWidget* parent, const QString& caption, const QString& directory,
                                       const QString& filter)
    : QFileDialog(parent, caption, directory, filter)
{
}

void ChoosingFileDialog::chooseFilesAndFolders(const QString& acceptText)
{
    // The folders of the list can be chosen only in Qt's own widget.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFiles);
    m_filesAndFolders = true;
    m_acceptText = acceptText;
    setLabelText(QFileDialog::Accept, acceptText);
    if (auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        connect(edit, &QLineEdit::textChanged, this, &ChoosingFileDialog::keepAcceptText);
    for (QAbstractItemView* view : findChildren<QAbstractItemView*>()) {
        if (view->objectName() == QLatin1String("listView") || view->objectName() == QLatin1String("treeView"))
            connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                    &ChoosingFileDialog::keepAcceptText);
    }
}

void ChoosingFileDialog::keepAcceptText()
{
    if (auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))) {
        if (QPushButton* accept = buttons->button(QDialogButtonBox::Open))
            accept->setText(m_acceptText);
    }
}

QStringList ChoosingFileDialog::chosenPaths() const
{
    return m_filesAndFolders ? m_chosen : selectedFiles();
}

void ChoosingFileDialog::accept()
{
    const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // A name typed and Enter pressed in the field: Qt's own way (a folder opens).
    const bool typed = edit && edit->hasFocus();
    m_chosen = selectedFiles();
    // The folder shown is no row of the list, yet the name field's completion can select it.
    const QString shown = QDir::cleanPath(directory().absolutePath());
    m_chosen.erase(std::remove_if(m_chosen.begin(), m_chosen.end(),
                                  [&shown](const QString& path) { return QDir::cleanPath(path) == shown; }),
                   m_chosen.end());
    const bool allThere =
        !m_chosen.isEmpty() &&
        std::all_of(m_chosen.cbegin(), m_chosen.cend(), [](const QString& path) { return QFileInfo::exists(path); });
    // Qt's own accept opens a folder, and says so of a name that is not there.
    if (m_filesAndFolders && !typed && allThere)
        QDialog::accept();
    else
        QFileDialog::accept();
}

}  // namespace platform
