#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Where the file managers find KerboExt, per user: each hook runs kerboext with the selection
// and, where the file manager tells it, the folder shown. The files are ours alone, except
// Thunar's actions, which are shared with the user's own (ThunarActions).
class FileManagerHooks {
public:
    struct HookFile {
        QString path;
        QByteArray content;
        bool executable = false;
    };

    // strLauncher: kerboext's full path.
    explicit FileManagerHooks(QString strLauncher);

    // The files we own: Dolphin's service menu (KDE 5 and 6 folders), the Nautilus and Caja
    // scripts, the Nemo action.
    QList<HookFile> Files() const;
    // Thunar's command line.
    QString ThunarCommand() const;

    // Every hook is tried; false when one of them failed.
    bool Install() const;
    bool Remove() const;

    // A word for the shell and for GLib's command-line parser, single-quoted.
    static QString ShellQuoted(const QString& strParola);

private:
    QByteArray ServiceMenu() const;
    QByteArray Script(const char* variabileCartella) const;
    QByteArray NemoAction() const;

    QString m_strLauncher;
};
