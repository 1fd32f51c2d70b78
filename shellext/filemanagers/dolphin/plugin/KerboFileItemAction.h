#pragma once

#include <KAbstractFileItemActionPlugin>

#include <QByteArray>
#include <QList>
#include <QStringList>

class QAction;
class QWidget;

// Dolphin's "Lumvane Kerbo" submenu. kerboext builds it ("--items", one record of five
// zero-ended fields an entry: number, text, help, picture, verb line) and runs the item
// chosen ("--invoke N"), with the same selection.
class KerboFileItemAction : public KAbstractFileItemActionPlugin {
    Q_OBJECT
public:
    KerboFileItemAction(QObject* parent, const QVariantList& args);

    QList<QAction*> actions(const KFileItemListProperties& fileItemInfos, QWidget* parentWidget) override;

private:
    struct Item {
        QString number;
        QString text;
        QString help;
        QString icon;
    };
    static QString program();
    // The submenu's own entry first; empty when kerboext adds nothing or does not answer.
    static QList<Item> items(const QStringList& paths);
    static QList<Item> parse(const QByteArray& answer);
    QAction* action(const Item& item, QWidget* parentWidget, const QStringList& paths) const;
};
