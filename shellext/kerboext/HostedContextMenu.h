#pragma once

#include "ShellTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

class ExtensionHost;

// One menu as a file manager builds it: an object initialised with the selection and the
// place, asked for its items, and asked to run the one picked.
class HostedContextMenu {
public:
    struct Entry {
        UINT offset = 0;
        QString text;
        QString helpText;
        QString verbLine;
        HBITMAP picture = nullptr;  // owned by the object, valid while this menu lives
    };

    explicit HostedContextMenu(ExtensionHost& host);
    ~HostedContextMenu();
    HostedContextMenu(const HostedContextMenu&) = delete;
    HostedContextMenu& operator=(const HostedContextMenu&) = delete;

    // place: the folder as the file manager names it, empty for none. A failure of the
    // extension's Initialize is the extension saying it adds nothing.
    HRESULT open(const QString& place, const QStringList& paths);
    // The items of the submenu; none when the extension added nothing.
    const QList<Entry>& entries() const { return m_entries; }
    // The submenu's own entry in the host's menu: its text and picture.
    const QString& title() const { return m_title; }
    HBITMAP titlePicture() const { return m_titlePicture; }
    HRESULT invoke(UINT offset);

    static constexpr UINT firstCommand = 1;

private:
    QString commandString(UINT offset, UINT type) const;

    ExtensionHost& m_host;
    IContextMenu* m_contextMenu = nullptr;
    HMENU m_menu = nullptr;
    QList<Entry> m_entries;
    QString m_title;
    HBITMAP m_titlePicture = nullptr;
};
