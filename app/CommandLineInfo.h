#pragma once

#include <QString>
#include <QStringList>

// The class library's standard command-line parser: of the arguments it keeps only the kind
// of request and the file named. Options begin with "-"; paths may begin with "/".
struct CommandLineInfo {
    enum ShellCommand { FileNew, FileOpen, FileNothing };

    ShellCommand m_nShellCommand = FileNew;
    QString m_strFileName;

    static CommandLineInfo Parse(const QStringList& argomenti);
    // The raw command line the arguments stand for: one argument as it is; several joined by
    // blanks, those with a blank in double quotes.
    static QString RigaGrezza(const QStringList& argomenti);
};
