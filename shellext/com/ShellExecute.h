#pragma once

#include <QString>

// Starts a program as the desktop starts one for its user: detached, with the parameters as
// one argument (an argv, never a shell), in the caller's folder, and with none of the
// caller's standard streams: a program that outlives its starter must not die writing into a
// pipe nobody reads any more. The result of the start is the caller's to ignore.
bool ShellExecuteProgram(const QString& strProgramma, const QString& strParametri);
