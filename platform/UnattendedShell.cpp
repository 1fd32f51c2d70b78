/*
 * Records shell requests in the transcript of an unattended run, while questions about
 * associations and mail are passed to a real desktop shell. It is created only when the
 * environment asks for such a run.
 */
#include "UnattendedShell.h"

#include "TranscriptFile.h"
#include "UiService.h"

#include <utility>

namespace platform {

UnattendedShell::UnattendedShell(QString transcriptFile) : m_transcriptFile(std::move(transcriptFile)) {}

std::unique_ptr<UnattendedShell> UnattendedShell::fromEnvironment()
{
    if (!UnattendedUiService::requestedByEnvironment())
        return nullptr;
    return std::make_unique<UnattendedShell>(UnattendedUiService::transcriptFromEnvironment());
}

bool UnattendedShell::hasAssociatedApplication(const QString& filePath) const
{
    return m_desktop.hasAssociatedApplication(filePath);
}

bool UnattendedShell::canSendMail() const
{
    return m_desktop.canSendMail();
}

void UnattendedShell::recorded(const Request& request)
{
    // Action "avvia" with target "prog" and arguments "-a", "b" gives the text "prog -a b".
    const QString text = (QStringList{request.target} + request.arguments).join(QLatin1Char(' '));
    TranscriptFile(m_transcriptFile).append(ShownDialog{QStringLiteral("shell"), request.action, text, QString()});
}

}  // namespace platform
