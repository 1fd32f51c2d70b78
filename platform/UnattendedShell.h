#pragma once

#include "Shell.h"

#include <memory>

namespace platform {

// The shell of unattended runs: it asks the desktop what is there (associations, xdg-email)
// but starts nothing, since nothing may start a desktop program in such a run. Each request
// goes to the transcript as kind "shell", caption the action, text the target and its
// arguments separated by spaces, and an empty answer.
class UnattendedShell final : public RecordingShell {
public:
    // An empty path keeps no transcript.
    explicit UnattendedShell(QString transcriptFile);

    // The shell the environment asks for (KERBO_RISPOSTE or KERBO_TRASCRIZIONE set), or null.
    static std::unique_ptr<UnattendedShell> fromEnvironment();

    bool hasAssociatedApplication(const QString& filePath) const override;
    bool canSendMail() const override;

protected:
    void recorded(const Request& request) override;

private:
    QString m_transcriptFile;
    DesktopShell m_desktop;  // asked, never told
};

}  // namespace platform
