/*
 * Notes each request to the desktop in a list instead of carrying it out, hands the noted request
 * to recorded() and reports success.
 */
#include "Shell.h"

#include <QFileInfo>

#include <utility>

namespace platform {

bool RecordingShell::openPath(const QString& path)
{
    return record(Request{QStringLiteral("apri"), path, {}});
}

bool RecordingShell::hasAssociatedApplication(const QString& filePath) const
{
    // The suffix is lower-cased and has no dot, so the entries of m_associated must be written
    // that way too: "A.TAR.GZ" looks up "gz".
    return m_associated.contains(QFileInfo(filePath).suffix().toLower());
}

bool RecordingShell::startProgram(const QString& program, const QStringList& arguments)
{
    return record(Request{QStringLiteral("avvia"), program, arguments});
}

bool RecordingShell::sendMail(const QString& attachment)
{
    return record(Request{QStringLiteral("posta"), attachment, {}});
}

bool RecordingShell::record(Request request)
{
    m_requests.append(std::move(request));
    recorded(m_requests.constLast());
    return true;
}

}  // namespace platform
