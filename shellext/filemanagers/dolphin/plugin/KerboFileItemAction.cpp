/*
 * Asks the kerboext program what to offer for the selected files and turns its answer into one
 * submenu. Control runs from actions(), which gathers the local paths, through items(), which runs
 * the program and waits, to parse(), which cuts the output into records; action() then makes a
 * menu entry of a record. Choosing an entry starts the program again, detached, with that entry's
 * number and the same paths, so the number must mean the same item in both runs.
 */
#include "KerboFileItemAction.h"

#include <KFileItem>
#include <KFileItemListProperties>
#include <KPluginFactory>

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QProcess>

K_PLUGIN_CLASS_WITH_JSON(KerboFileItemAction, "kerbo-dolphin.json")

namespace {

constexpr int fieldsPerItem = 5;
// A right click must not freeze Dolphin: a kerboext that does not answer by then is ended.
constexpr int answerTimeoutMs = 3000;

}  // namespace

KerboFileItemAction::KerboFileItemAction(QObject* parent, const QVariantList&) : KAbstractFileItemActionPlugin(parent)
{
}

QString KerboFileItemAction::program()
{
    // The build tree's program, for running the plugin from a build.
    const QString fromEnvironment = qEnvironmentVariable("KERBO_KERBOEXT");
    return fromEnvironment.isEmpty() ? QStringLiteral(KERBO_KERBOEXT_PATH) : fromEnvironment;
}

QList<KerboFileItemAction::Item> KerboFileItemAction::items(const QStringList& paths)
{
    QProcess kerboext;
    kerboext.setProcessChannelMode(QProcess::SeparateChannels);
    kerboext.setStandardErrorFile(QProcess::nullDevice());
    kerboext.start(program(), QStringList{QStringLiteral("--items"), QStringLiteral("--")} + paths);
    // Also false when the program could not be started; the kill then has nothing to end. After a
    // timeout, the second wait lets the killed process finish before the QProcess is destroyed.
    if (!kerboext.waitForFinished(answerTimeoutMs)) {
        kerboext.kill();
        kerboext.waitForFinished();
        return {};
    }
    if (kerboext.exitStatus() != QProcess::NormalExit || kerboext.exitCode() != 0)
        return {};
    return parse(kerboext.readAllStandardOutput());
}

QList<KerboFileItemAction::Item> KerboFileItemAction::parse(const QByteArray& answer)
{
    if (answer.isEmpty() || !answer.endsWith('\0'))
        return {};
    // Without chopped(1) the closing zero would yield one more, empty field: two records would
    // split into 11 fields instead of 10 and fail the check below.
    const QList<QByteArray> fields = answer.chopped(1).split('\0');
    // Fewer than 10 fields would be the submenu's own entry with nothing to put under it.
    if (fields.size() % fieldsPerItem != 0 || fields.size() < 2 * fieldsPerItem)
        return {};
    QList<Item> entries;
    for (int i = 0; i < fields.size(); i += fieldsPerItem) {
        entries.append({QString::fromUtf8(fields.at(i)), QString::fromUtf8(fields.at(i + 1)),
                        QString::fromUtf8(fields.at(i + 2)), QString::fromUtf8(fields.at(i + 3))});
    }
    return entries;
}

QAction* KerboFileItemAction::action(const Item& item, QWidget* parentWidget, const QStringList& paths) const
{
    auto* entry = new QAction(item.icon.isEmpty() ? QIcon() : QIcon(item.icon), item.text, parentWidget);
    entry->setToolTip(item.help);
    entry->setStatusTip(item.help);
    const QStringList arguments = QStringList{QStringLiteral("--invoke"), item.number, QStringLiteral("--")} + paths;
    // The lambda holds its own copy of the arguments, because the caller's list of paths is gone
    // when the entry is clicked.
    connect(entry, &QAction::triggered, this, [arguments] { QProcess::startDetached(program(), arguments); });
    return entry;
}

QList<QAction*> KerboFileItemAction::actions(const KFileItemListProperties& fileItemInfos, QWidget* parentWidget)
{
    QStringList paths;
    for (const KFileItem& item : fileItemInfos.items()) {
        // Only files with a path of their own: KerboExt acts on the file system.
        const QString path = item.localPath();
        // One item without a local path drops the submenu for the whole selection.
        if (path.isEmpty())
            return {};
        paths.append(path);
    }
    const QList<Item> entries = paths.isEmpty() ? QList<Item>() : items(paths);
    if (entries.isEmpty())
        return {};
    auto* submenu = new QMenu(parentWidget);
    submenu->setToolTipsVisible(true);
    for (int i = 1; i < entries.size(); ++i)
        submenu->addAction(action(entries.at(i), submenu, paths));
    QAction* top = submenu->menuAction();
    top->setText(entries.first().text);
    top->setToolTip(entries.first().help);
    if (!entries.first().icon.isEmpty())
        top->setIcon(QIcon(entries.first().icon));
    return {top};
}

#include "KerboFileItemAction.moc"
