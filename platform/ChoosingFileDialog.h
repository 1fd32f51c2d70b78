#pragma once

#include <QFileDialog>
#include <QStringList>

namespace platform {

// Qt's own file dialog as Kerbo shows it. In the files-and-folders mode a folder selected in the
// list is chosen like a file when the accept button is pressed, and opened as usual on a double
// click, on Enter in the list, or when its name is typed and Enter pressed in the name field.
class ChoosingFileDialog : public QFileDialog {
    Q_OBJECT
public:
    ChoosingFileDialog(QWidget* parent, const QString& caption, const QString& directory, const QString& filter);

    // ExistingFiles, with folders chosen too; acceptText labels the accept button.
    void chooseFilesAndFolders(const QString& acceptText);
    QStringList chosenPaths() const;

    void accept() override;

private:
    // Qt names the button "Open" again whenever a folder is selected.
    void keepAcceptText();

    bool m_filesAndFolders = false;
    QString m_acceptText;
    QStringList m_chosen;
};

}  // namespace platform
