#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Where the file managers find KerboExt, per user, when no extension of their own is installed
// for them (a build tree, a file manager without its Kerbo package): each hook runs kerboext
// with the selection and, where the file manager tells it, the folder shown. Each is guarded:
// once kerboext is gone it leaves the menu or does nothing. The files are ours alone, except
// Thunar's actions, which are shared with the user's own (ThunarActions).
class FileManagerHooks {
public:
    struct HookFile {
        QString path;
        QByteArray content;
        bool executable = false;
        QString nativeExtension;  // the file manager's own extension of ours that replaces it
    };

    // strLauncher: kerboext's full path.
    explicit FileManagerHooks(QString strLauncher);

    // The folder below which the file managers' extensions are installed
    // ($KERBO_NATIVE_EXTENSIONS_DIR, else the system's library folder).
    static QString NativeExtensionsFolder();
    static QString ThunarNativeExtension();
    static bool NativeExtensionInstalled(const QString& strEstensione);

    // The files we own: Dolphin's service menu (KDE 5 and 6 folders), the Nautilus and Caja
    // scripts, the Nemo action.
    QList<HookFile> Files() const;
    // Thunar's command line.
    QString ThunarCommand() const;

    // Every hook is tried; false when one of them failed. Install puts in the hooks of the file
    // managers without an extension of their own and takes out the others.
    bool Install() const;
    bool Remove() const;
    // Takes out the hooks that an extension of the file manager's own has replaced since.
    void RemoveSuperseded() const;

    // A word for the shell and for GLib's command-line parser, single-quoted.
    static QString ShellQuoted(const QString& strParola);

private:
    QByteArray ServiceMenu() const;
    QByteArray Script(const char* variabileCartella) const;
    QByteArray NemoAction() const;

    QString m_strLauncher;
};
