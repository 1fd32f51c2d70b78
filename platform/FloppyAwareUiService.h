#pragma once

#include "UiService.h"

namespace platform {

// Kerbo's dialogs for a person. Qt's file dialog browses local folders only, so a name typed
// there as "A:\..." (a file or a folder on the drive A:) is taken as it stands; the add dialog
// chooses folders as well as files. The self-extractor knows no drive A: and adds nothing, so it
// keeps the plain service (and its size).
class FloppyAwareUiService final : public InteractiveUiService {
protected:
    std::unique_ptr<QFileDialog> newFileDialog(const QString& caption, const FileDialogRequest& request) const override;
    QStringList chosenPaths(const QFileDialog& dialog) const override;
};

}  // namespace platform
