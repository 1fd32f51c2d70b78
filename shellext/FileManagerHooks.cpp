/*
 * Writes and removes the per-user files that make Dolphin, Nautilus, Caja, Nemo and Thunar start
 * the launcher. Files() is the single table of paths, contents and replacing extensions, and
 * installing, removing and cleaning up all walk it; Thunar is handled apart through ThunarActions.
 * A hook and the native extension that replaces it should not both be present, so each install
 * checks for the extension and then either writes the hook or deletes it. The launcher path goes
 * into several formats, each with its own quoting.
 */
#include "FileManagerHooks.h"

#include "DesktopEntry.h"
#include "ThunarActions.h"
#include "XdgPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using platform::DesktopEntry;
using platform::XdgPaths;

namespace {

// Mode 0755: the owner may write, everyone may read and run.
constexpr QFileDevice::Permissions permessiEseguibile =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
    QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;

bool SaveFile(const FileManagerHooks::HookFile& hook)
{
    if (!QDir().mkpath(QFileInfo(hook.path).absolutePath()))
        return false;
    // QSaveFile writes to a temporary file and puts it in place at commit, so leaving early keeps
    // any earlier hook intact. The result of write needs no check here, because commit fails after
    // a write error.
    QSaveFile file(hook.path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(hook.content);
    // Set before commit, so the hook never appears under its final name without its execute
    // permission.
    if (hook.executable && !file.setPermissions(permessiEseguibile))
        return false;
    return file.commit();
}

bool RemoveFile(const QString& strPercorso)
{
    // A file that is already absent counts as removed, so removing twice succeeds.
    return !QFileInfo::exists(strPercorso) || QFile::remove(strPercorso);
}

const QString estensioneDolphin = QStringLiteral("qt5/plugins/kf5/kfileitemaction/kerbo-dolphin.so");

}  // namespace

QString FileManagerHooks::NativeExtensionsFolder()
{
    const QString strCartella = qEnvironmentVariable("KERBO_NATIVE_EXTENSIONS_DIR");
    // A variable that is set but empty counts as unset and gives the built-in folder.
    return strCartella.isEmpty() ? QStringLiteral(KERBO_NATIVE_EXTENSIONS_ROOT) : strCartella;
}

QString FileManagerHooks::ThunarNativeExtension()
{
    return QStringLiteral("thunarx-3/kerbo-thunar.so");
}

bool FileManagerHooks::NativeExtensionInstalled(const QString& strEstensione)
{
    return QFileInfo::exists(NativeExtensionsFolder() + QLatin1Char('/') + strEstensione);
}

FileManagerHooks::FileManagerHooks(QString strLauncher) : m_strLauncher(std::move(strLauncher)) {}

QString FileManagerHooks::ShellQuoted(const QString& strParola)
{
    QString strCitata = strParola;
    // Nothing can be escaped inside single quotes, so each quote closes the word, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    strCitata.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + strCitata + QLatin1Char('\'');
}

// Builds the whole table afresh at every call, contents included, even for callers that need only
// the paths. Paths depend on the current XDG folders, so a hook written under other folders is not
// found again.
QList<FileManagerHooks::HookFile> FileManagerHooks::Files() const
{
    const QString strDati = XdgPaths::dataHome();
    const QString strConfigurazione = XdgPaths::configHome();
    const QByteArray menuServizio = ServiceMenu();
    // KDE 6 (and KDE 5 from Frameworks 5.85) runs service menus of the user only when executable.
    // Dolphin 5 reads both folders, so its plugin replaces both.
    return {
        {strDati + QStringLiteral("/kservices5/ServiceMenus/lumvane-kerbo.desktop"), menuServizio, false,
         estensioneDolphin},
        {strDati + QStringLiteral("/kio/servicemenus/lumvane-kerbo.desktop"), menuServizio, true, estensioneDolphin},
        {strDati + QStringLiteral("/nautilus/scripts/Lumvane Kerbo"), Script("NAUTILUS_SCRIPT_CURRENT_URI"), true,
         QStringLiteral("nautilus/extensions-4/kerbo-nautilus.so")},
        {strConfigurazione + QStringLiteral("/caja/scripts/Lumvane Kerbo"), Script("CAJA_SCRIPT_CURRENT_URI"), true,
         QStringLiteral("caja/extensions-2.0/kerbo-caja.so")},
        {strDati + QStringLiteral("/nemo/actions/lumvane-kerbo.nemo_action"), NemoAction(), false,
         QStringLiteral("nemo/extensions-3.0/kerbo-nemo.so")},
    };
}

QByteArray FileManagerHooks::ServiceMenu() const
{
    // Two layers, in this order: the launcher is quoted as an argument of Exec, then the whole
    // command is escaped below as a desktop file value. TryExec holds a plain path, so it gets
    // only the escaping.
    const QString strEsegui = DesktopEntry::quoteExecArgument(m_strLauncher) + QStringLiteral(" -- %F");
    // TryExec: the menu leaves Dolphin once kerboext is gone.
    const QString strTesto = QStringLiteral("[Desktop Entry]\n"
                                            "Type=Service\n"
                                            "TryExec=") +
                             DesktopEntry::escapeValue(m_strLauncher) +
                             QStringLiteral("\n"
                                            "ServiceTypes=KonqPopupMenu/Plugin\n"
                                            "X-KDE-ServiceTypes=KonqPopupMenu/Plugin\n"
                                            "MimeType=all/all;\n"
                                            "Actions=lumvaneKerbo;\n"
                                            "\n"
                                            "[Desktop Action lumvaneKerbo]\n"
                                            "Name=Lumvane Kerbo\n"
                                            "Icon=kerbo\n"
                                            "Exec=") +
                             DesktopEntry::escapeValue(strEsegui) + QLatin1Char('\n');
    return strTesto.toUtf8();
}

// With the launcher /opt/kerboext and the Caja variable, the last line becomes: exec
// '/opt/kerboext' --place "$CAJA_SCRIPT_CURRENT_URI" -- "$@". Both strings go into one arg call,
// which substitutes in a single pass; with two chained calls a "%2" inside the launcher's path
// would be replaced as well.
QByteArray FileManagerHooks::Script(const char* variabileCartella) const
{
    // The file manager names the selection in the arguments and the folder shown in a variable.
    // Its scripts menu lists every script, so once kerboext is gone the script takes itself away.
    const QString strTesto = QStringLiteral("#!/bin/sh\n"
                                            "# Lumvane Kerbo: its menu for the items selected here.\n"
                                            "[ -x %1 ] || { rm -f -- \"$0\"; exit 0; }\n"
                                            "exec %1 --place \"$%2\" -- \"$@\"\n")
                                 .arg(ShellQuoted(m_strLauncher), QLatin1String(variabileCartella));
    return strTesto.toUtf8();
}

QByteArray FileManagerHooks::NemoAction() const
{
    // %P and %F stay outside the launcher's quotes because Nemo fills them in: the folder and the
    // selected files. Quote=double below asks it to put the names in double quotes.
    const QString strEsegui = ShellQuoted(m_strLauncher) + QStringLiteral(" --place %P -- %F");
    const QString strTesto = QStringLiteral("[Nemo Action]\n"
                                            "Active=true\n"
                                            "Name=Lumvane Kerbo\n"
                                            "Comment=Lumvane Kerbo\n"
                                            "Exec=") +
                             DesktopEntry::escapeValue(strEsegui) +
                             QStringLiteral("\n"
                                            "Icon-Name=kerbo\n"
                                            "Dependencies=") +
                             DesktopEntry::escapeValue(m_strLauncher) +
                             QStringLiteral(";\n"
                                            "Selection=notnone\n"
                                            "Extensions=any;\n"
                                            "Quote=double\n");
    return strTesto.toUtf8();
}

// The first word after the sh -c script becomes its $0, here the launcher, and the rest becomes
// "$@": --place, the folder, -- and the files. Keeping the launcher outside the script avoids
// quoting it inside text that is already in single quotes.
QString FileManagerHooks::ThunarCommand() const
{
    // Thunar shows its actions whatever they run: once kerboext is gone, ours does nothing.
    return QStringLiteral("sh -c 'test -x \"$0\" || exit 0; exec \"$0\" \"$@\"' ") + ShellQuoted(m_strLauncher) +
           QStringLiteral(" --place %d -- %F");
}

bool FileManagerHooks::Install() const
{
    bool bRiuscito = true;
    for (const HookFile& hook : Files()) {
        const bool bSostituito = NativeExtensionInstalled(hook.nativeExtension);
        // The action stands left of && so that it runs even after an earlier failure; the other
        // way round, the first failure would skip all the remaining hooks.
        bRiuscito = (bSostituito ? RemoveFile(hook.path) : SaveFile(hook)) && bRiuscito;
    }
    const ThunarActions azioni;
    // Worked out before the results are combined, so Thunar's actions are updated even when a file
    // hook failed.
    const bool bThunar =
        NativeExtensionInstalled(ThunarNativeExtension()) ? azioni.Remove() : azioni.Install(ThunarCommand());
    return bThunar && bRiuscito;
}

bool FileManagerHooks::Remove() const
{
    // As in Install, the removal comes before && bRiuscito, so one file that cannot be deleted
    // does not keep the others in place.
    bool bRiuscito = true;
    for (const HookFile& hook : Files())
        bRiuscito = RemoveFile(hook.path) && bRiuscito;
    return ThunarActions().Remove() && bRiuscito;
}

// Unlike Install, this only deletes: it never writes a missing hook, and failures are ignored.
void FileManagerHooks::RemoveSuperseded() const
{
    for (const HookFile& hook : Files()) {
        if (NativeExtensionInstalled(hook.nativeExtension))
            RemoveFile(hook.path);
    }
    if (NativeExtensionInstalled(ThunarNativeExtension()))
        ThunarActions().Remove();
}
