/*
 * Launches a program through a detached QProcess. Parameters with spaces stay one argument, and
 * true means only that the program started.
 */
#include "ShellExecute.h"

#include <QProcess>

bool ShellExecuteProgram(const QString& strProgramma, const QString& strParametri)
{
    QProcess processo;
    processo.setProgram(strProgramma);
    processo.setArguments({strParametri});
    processo.setStandardInputFile(QProcess::nullDevice());
    processo.setStandardOutputFile(QProcess::nullDevice());
    processo.setStandardErrorFile(QProcess::nullDevice());
    return processo.startDetached();
}
