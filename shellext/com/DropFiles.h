#pragma once

#include "ComTypes.h"

#include <QString>
#include <QStringList>

// The file list of a drag or a selection, as the clipboard's file-drop format carries it.
// A path the host could not turn into a local path stays empty: it cannot be read.
class DropFiles {
public:
    explicit DropFiles(QStringList paths) : m_paths(std::move(paths)) {}

    UINT fileCount() const { return static_cast<UINT>(m_paths.size()); }
    // Empty when the item cannot be read. No length limit: a cut path would name another file.
    QString file(UINT index) const { return index < fileCount() ? m_paths.at(index) : QString(); }

private:
    QStringList m_paths;
};

using HDROP = DropFiles*;
