/*
 * Builds the per-user hook files that make file managers start the launcher, and writes or deletes
 * them. Files pairs each path with its content and executable flag, and both Install and Remove
 * walk that one list, so an entry added there is covered by both. Thunar is handled apart: its
 * command line goes through ThunarActions, because its actions file is shared. The launcher path
 * is quoted differently for each format, since a shell, a desktop entry and a Nemo action parse
 * their lines by different rules.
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

constexpr QFileDevice::Permissions permessiEseguibile =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
    QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;

// QSaveFile writes to a temporary file and puts it in place on commit, so each early return leaves
// a hook that was already there as it was. A write error is remembered by QSaveFile and makes
// commit return false, which is why the result of write isn't tested here.
bool SaveFile(const FileManagerHooks::HookFile& hook)
{
    if (!QDir().mkpath(QFileInfo(hook.path).absolutePath()))
        return false;
    QSaveFile file(hook.path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(hook.content);
    // Set before commit, so that the script never appears under its final name without its execute
    // bits.
    if (hook.executable && !file.setPermissions(permessiEseguibile))
        return false;
    return file.commit();
}

}  // namespace

FileManagerHooks::FileManagerHooks(QString strLauncher) : m_strLauncher(std::move(strLauncher)) {}

QString FileManagerHooks::ShellQuoted(const QString& strParola)
{
    QString strCitata = strParola;
    // Nothing can be escaped inside single quotes, so each quote closes the word, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    strCitata.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + strCitata + QLatin1Char('\'');
}

QList<FileManagerHooks::HookFile> FileManagerHooks::Files() const
{
    const QString strDati = XdgPaths::dataHome();
    const QString strConfigurazione = XdgPaths::configHome();
    const QByteArray menuServizio = ServiceMenu();
    // KDE 6 (and KDE 5 from Frameworks 5.85) runs service menus of the user only when executable.
    return {
        {strDati + QStringLiteral("/kservices5/ServiceMenus/lumvane-kerbo.desktop"), menuServizio, false},
        {strDati + QStringLiteral("/kio/servicemenus/lumvane-kerbo.desktop"), menuServizio, true},
        {strDati + QStringLiteral("/nautilus/scripts/Lumvane Kerbo"), Script("NAUTILUS_SCRIPT_CURRENT_URI"), true},
        {strConfigurazione + QStringLiteral("/caja/scripts/Lumvane Kerbo"), Script("CAJA_SCRIPT_CURRENT_URI"), true},
        {strDati + QStringLiteral("/nemo/actions/lumvane-kerbo.nemo_action"), NemoAction(), false},
    };
}

QByteArray FileManagerHooks::ServiceMenu() const
{
    // Two layers in this order: the path is first quoted as an Exec argument, then escapeValue
    // encodes the whole line as a desktop entry value. The reader undoes them in reverse. %F stays
    // outside the quotes so that the file manager expands it.
    const QString strEsegui = DesktopEntry::quoteExecArgument(m_strLauncher) + QStringLiteral(" -- %F");
    const QString strTesto = QStringLiteral("[Desktop Entry]\n"
                                            "Type=Service\n"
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

// Both texts go into one arg call, which substitutes in a single pass: a launcher path that itself
// contains "%2" stays intact. In the script, the quotes around $@ keep a name with spaces as one
// argument.
QByteArray FileManagerHooks::Script(const char* variabileCartella) const
{
    // The file manager names the selection in the arguments and the folder shown in a variable.
    const QString strTesto = QStringLiteral("#!/bin/sh\n"
                                            "# Lumvane Kerbo: its menu for the items selected here.\n"
                                            "exec %1 --place \"$%2\" -- \"$@\"\n")
                                 .arg(ShellQuoted(m_strLauncher), QLatin1String(variabileCartella));
    return strTesto.toUtf8();
}

QByteArray FileManagerHooks::NemoAction() const
{
    const QString strEsegui = ShellQuoted(m_strLauncher) + QStringLiteral(" --place %P -- %F");
    const QString strTesto = QStringLiteral("[Nemo Action]\n"
                                            "Active=true\n"
                                            "Name=Lumvane Kerbo\n"
                                            "Comment=Lumvane Kerbo\n"
                                            "Exec=") +
                             DesktopEntry::escapeValue(strEsegui) +
                             QStringLiteral("\n"
                                            "Icon-Name=kerbo\n"
                                            "Selection=notnone\n"
                                            "Extensions=any;\n"
                                            "Quote=double\n");
    return strTesto.toUtf8();
}

QString FileManagerHooks::ThunarCommand() const
{
    // %d and %F stay unquoted here because Thunar replaces them itself when the action runs.
    return ShellQuoted(m_strLauncher) + QStringLiteral(" --place %d -- %F");
}

bool FileManagerHooks::Install() const
{
    bool bRiuscito = true;
    for (const HookFile& hook : Files())
        bRiuscito = SaveFile(hook) && bRiuscito;
    return ThunarActions().Install(ThunarCommand()) && bRiuscito;
}

bool FileManagerHooks::Remove() const
{
    bool bRiuscito = true;
    // A hook that is already absent counts as removed, so removing twice still succeeds.
    for (const HookFile& hook : Files())
        bRiuscito = (!QFileInfo::exists(hook.path) || QFile::remove(hook.path)) && bRiuscito;
    return ThunarActions().Remove() && bRiuscito;
}
