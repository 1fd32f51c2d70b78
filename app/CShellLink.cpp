#include "CShellLink.h"

#include "DesktopEntry.h"

#include <QFileInfo>

bool CShellLink::Save(const QString& sFilename)
{
    platform::DesktopEntry entry;
    entry.name = m_sli.m_sDescription.isEmpty() ? QFileInfo(m_sli.m_sTarget).fileName() : m_sli.m_sDescription;
    entry.comment = m_sli.m_sDescription;
    entry.program = m_sli.m_sTarget;
    if (!m_sli.m_sArguments.isEmpty())
        entry.arguments = m_sli.m_sArguments.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    entry.fieldCode = QStringLiteral("%F");
    // A working folder that names a file stands for the folder holding it: a launcher
    // cannot change into a file.
    const QFileInfo cartella(m_sli.m_sWorkingDirectory);
    entry.workingFolder = cartella.isFile() ? cartella.absolutePath() : m_sli.m_sWorkingDirectory;
    entry.icon = QStringLiteral("kerbo");
    // The desktop drops the shortcut from its menus once the program is gone.
    entry.tryExec = true;
    if (!entry.save(sFilename))
        return false;
    m_sFilename = sFilename;
    return true;
}
