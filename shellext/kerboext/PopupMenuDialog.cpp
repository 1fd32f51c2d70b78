/*
 * The same entries feed the menu at the pointer, the transcript and the matching of a prepared
 * answer. Both ways of choosing return the entry's offset, or noChoice.
 */
#include "PopupMenuDialog.h"

#include "ShellBitmap.h"

#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

PopupMenuDialog::PopupMenuDialog(QString caption, QList<HostedContextMenu::Entry> entries)
    : m_caption(std::move(caption)), m_entries(std::move(entries))
{
}

QString PopupMenuDialog::transcriptText() const
{
    QStringList texts;
    for (const HostedContextMenu::Entry& entry : m_entries)
        texts.append(entry.text);
    return texts.join(QLatin1Char('\n'));
}

int PopupMenuDialog::execInteractive()
{
    QMenu menu;
    menu.setTitle(m_caption);
    menu.setToolTipsVisible(true);
    for (const HostedContextMenu::Entry& entry : m_entries) {
        QIcon icon;
        if (entry.picture)
            icon = QIcon(QPixmap::fromImage(entry.picture->image()));
        QAction* action = menu.addAction(icon, entry.text);
        action->setToolTip(entry.helpText);
        // The offset travels with the action, so the choice needs no search afterwards.
        action->setData(entry.offset);
    }
    const QAction* chosen = menu.exec(QCursor::pos());
    // exec() returns null when the menu is closed without a choice. The result is then -1, because
    // 0 is a valid offset.
    return chosen ? chosen->data().toInt() : noChoice;
}

int PopupMenuDialog::applyAnswer(const platform::DialogAnswer& answer)
{
    if (!answer.hasText)
        return noChoice;
    for (const HostedContextMenu::Entry& entry : m_entries) {
        // The match is exact, and with equal texts the first entry wins.
        if (entry.text == answer.text)
            return static_cast<int>(entry.offset);
    }
    return noChoice;
}
