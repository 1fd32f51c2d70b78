/*
 * Works out which installed applications are registered for a MIME type or a file. The constructor
 * scans the application folders once and maps each desktop id to its file; entries added later are
 * not seen by an existing object. Each query then loads the mimeapps.list files and the desktop
 * entries it needs, in order of precedence, and drops those that are removed or cannot be started.
 * hasApplicationForFile builds on applicationsFor, asking it about the file's type, its aliases
 * and its ancestors in turn.
 */
#include "MimeAssociations.h"

#include "XdgKeyFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSet>
#include <QStandardPaths>

#include <utility>

namespace platform {

namespace {

const QString desktopEntryGroup = QStringLiteral("Desktop Entry");
const QString defaultsGroup = QStringLiteral("Default Applications");
const QString addedGroup = QStringLiteral("Added Associations");
const QString removedGroup = QStringLiteral("Removed Associations");
const QString catchAllType = QStringLiteral("application/octet-stream");

// Desktop ids of entries in sub-folders join the folder names with "-".
QMap<QString, QString> findDesktopFiles(const QStringList& applicationDirs)
{
    QMap<QString, QString> files;
    for (const QString& dir : applicationDirs) {
        const QDir root(dir);
        QDirIterator it(dir, {QStringLiteral("*.desktop")}, QDir::Files,
                        QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (it.hasNext()) {
            const QString path = it.next();
            // Relative to the applications folder: kde/viewer.desktop in it becomes the id
            // "kde-viewer.desktop".
            QString id = root.relativeFilePath(path);
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            // Folders come in order of precedence, so the first file wins. A user's entry marked
            // Hidden thus switches off the system entry of the same id instead of uncovering it.
            if (!files.contains(id))
                files.insert(id, path);
        }
    }
    return files;
}

// The program an entry starts: TryExec when there is one, else the first word of Exec (which
// may be quoted).
QString programOf(const XdgKeyFile& entry)
{
    const QString tryExec = entry.value(desktopEntryGroup, QStringLiteral("TryExec")).trimmed();
    if (!tryExec.isEmpty())
        return tryExec;
    const QString exec = entry.value(desktopEntryGroup, QStringLiteral("Exec")).trimmed();
    // A quoted program may hold blanks: "/opt/My App/run" %f gives /opt/My App/run, while an
    // unquoted viewer --open %U gives viewer. With neither key the result is empty, which isUsable
    // rejects.
    if (exec.startsWith(QLatin1Char('"')))
        return exec.mid(1).section(QLatin1Char('"'), 0, 0);
    return exec.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
}

// The terminal the launcher runs a terminal program in: $TERMINAL, else the system's choice.
bool hasTerminal()
{
    const QString terminal =
        qEnvironmentVariable("TERMINAL").section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    // Only the first word is looked up, so "xterm -e" searches for xterm. A $TERMINAL that is set
    // but not found counts as no terminal; the system's choice is not tried then.
    if (!terminal.isEmpty())
        return !QStandardPaths::findExecutable(terminal).isEmpty();
    return !QStandardPaths::findExecutable(QStringLiteral("x-terminal-emulator")).isEmpty();
}

// Not hidden, and its program is there (with a terminal to show it in, for a terminal program):
// the launcher would fail on an entry whose program was removed, and the file would open nowhere.
bool isUsable(const XdgKeyFile& entry)
{
    if (entry.value(desktopEntryGroup, QStringLiteral("Hidden")) == QLatin1String("true"))
        return false;
    if (entry.value(desktopEntryGroup, QStringLiteral("Terminal")) == QLatin1String("true") && !hasTerminal())
        return false;
    const QString program = programOf(entry);
    if (program.isEmpty())
        return false;
    // An absolute path is tested directly; other names are searched for in PATH.
    if (QDir::isAbsolutePath(program)) {
        const QFileInfo file(program);
        return file.isFile() && file.isExecutable();
    }
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// The first position of an id is kept, so a later, weaker source cannot change its rank.
void appendOnce(QStringList* ids, const QString& id)
{
    if (!ids->contains(id))
        ids->append(id);
}

}  // namespace

MimeAssociations::MimeAssociations()
    : MimeAssociations(QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation),
                       QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation))
{
}

// m_desktopFiles is built from the member, as the parameter has been moved from by then. This
// needs m_applicationDirs to stay declared before m_desktopFiles in the class.
MimeAssociations::MimeAssociations(QStringList configDirs, QStringList applicationDirs)
    : m_configDirs(std::move(configDirs)), m_applicationDirs(std::move(applicationDirs)),
      m_desktopFiles(findDesktopFiles(m_applicationDirs))
{
}

QStringList MimeAssociations::mimeAppsLists() const
{
    QStringList desktopPrefixes;
    for (const QString& desktop :
         qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        desktopPrefixes.append(desktop.toLower() + QLatin1Char('-'));
    // The empty prefix comes last, so in each folder the desktop's own lists go before the plain
    // one: "Unity:GNOME" gives unity-mimeapps.list, gnome-mimeapps.list, mimeapps.list.
    desktopPrefixes.append(QString());

    QStringList lists;
    for (const QStringList* dirs : {&m_configDirs, &m_applicationDirs}) {
        for (const QString& dir : *dirs) {
            // Paths are listed whether or not the file exists; applicationsFor skips the lists
            // that load as empty.
            for (const QString& prefix : std::as_const(desktopPrefixes))
                lists.append(dir + QLatin1Char('/') + prefix + QStringLiteral("mimeapps.list"));
        }
    }
    return lists;
}

bool MimeAssociations::isInstalled(const QString& desktopId) const
{
    const auto it = m_desktopFiles.constFind(desktopId);
    return it != m_desktopFiles.constEnd() && isUsable(XdgKeyFile::load(*it));
}

QStringList MimeAssociations::applicationsFor(const QString& mimeType) const
{
    // Collected apart and joined at the end, so a default from a list of low precedence still
    // comes before an added association from a higher one.
    QStringList defaults;
    QStringList associated;
    QSet<QString> removed;
    for (const QString& listPath : mimeAppsLists()) {
        const XdgKeyFile list = XdgKeyFile::load(listPath);
        if (list.isEmpty())
            continue;
        // Removals are not applied to defaults: an id named as default stays in the result even if
        // a list removes it.
        for (const QString& id : list.list(defaultsGroup, mimeType)) {
            if (isInstalled(id))
                appendOnce(&defaults, id);
        }
        // A file's removals hold for itself and for every file of lower precedence.
        for (const QString& id : list.list(removedGroup, mimeType))
            removed.insert(id);
        // Comes after this file's removals, so an id in both groups of one file is left out. An id
        // added by a stronger file is already in the list and a weaker file's removal does not
        // take it out.
        for (const QString& id : list.list(addedGroup, mimeType)) {
            if (!removed.contains(id) && isInstalled(id))
                appendOnce(&associated, id);
        }
    }
    // Runs after all the lists, since a removal in any of them cancels an entry's own MimeType
    // line. The map is sorted, so these applications follow the added ones in order of their ids.
    for (auto it = m_desktopFiles.constBegin(); it != m_desktopFiles.constEnd(); ++it) {
        if (removed.contains(it.key()))
            continue;
        const XdgKeyFile entry = XdgKeyFile::load(it.value());
        // The type is compared first, so the search for the program runs only for entries that
        // name it.
        if (entry.list(desktopEntryGroup, QStringLiteral("MimeType")).contains(mimeType) && isUsable(entry))
            appendOnce(&associated, it.key());
    }
    for (const QString& id : std::as_const(associated))
        appendOnce(&defaults, id);
    return defaults;
}

bool MimeAssociations::hasApplicationForFile(const QString& filePath) const
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(filePath);
    QStringList candidates{type.name()};
    candidates += type.aliases();
    for (const QString& ancestor : type.allAncestors()) {
        // Binary types commonly descend from the catch-all, so an application registered for it
        // would make nearly every file look as if it could be opened.
        if (ancestor != catchAllType)
            candidates.append(ancestor);
    }
    for (const QString& candidate : std::as_const(candidates)) {
        // Stops at the first type with an application, as each call loads the lists and entries
        // again. A C source file, for instance, is covered by an editor registered only for
        // text/plain.
        if (!applicationsFor(candidate).isEmpty())
            return true;
    }
    return false;
}

}  // namespace platform
