/*
 * Reduces the arguments to a request and a file name, and can also rebuild them as a single line.
 */
#include "CommandLineInfo.h"

CommandLineInfo CommandLineInfo::Parse(const QStringList& argomenti)
{
    CommandLineInfo info;
    for (const QString& argomento : argomenti) {
        if (argomento.startsWith(QLatin1Char('-'))) {
            // An option cancels only the default request: "-x a.zip" and "a.zip -x" both end as
            // FileOpen.
            if (info.m_nShellCommand == FileNew)
                info.m_nShellCommand = FileNothing;
            continue;
        }
        // The first path wins and later ones are ignored.
        if (info.m_strFileName.isEmpty()) {
            info.m_strFileName = argomento;
            info.m_nShellCommand = FileOpen;
        }
    }
    return info;
}

// An empty list gives an empty string.
QString CommandLineInfo::RigaGrezza(const QStringList& argomenti)
{
    if (argomenti.size() == 1)
        return argomenti.first();
    QStringList parti;
    for (const QString& argomento : argomenti)
        parti << (argomento.contains(QLatin1Char(' ')) ? QLatin1Char('"') + argomento + QLatin1Char('"') : argomento);
    return parti.join(QLatin1Char(' '));
}
