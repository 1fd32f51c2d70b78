#pragma once

#include <QString>
#include <QTemporaryDir>

namespace platform {

// A folder of one task's own in the temporary folder ("PREFIX-XXXXXX"), removed with its
// contents when the object goes. While it lives it holds a lock on a file inside, so that a
// folder a killed run left behind can be told apart from one that another running Kerbo still
// uses, and removed at the next start (removeLeftovers).
class ScratchFolder {
public:
    ScratchFolder(const QString& parent, const QString& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool isValid() const { return m_lock >= 0; }
    QString path() const { return m_folder.path(); }
    QString filePath(const QString& name) const { return m_folder.filePath(name); }

    // Removes the scratch folders in parent that nobody holds any longer; folders of another
    // shape, or still locked, stay.
    static void removeLeftovers(const QString& parent);

private:
    QTemporaryDir m_folder;
    int m_lock = -1;
};

}  // namespace platform
