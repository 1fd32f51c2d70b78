#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace platform {
class Registry;
}

// The keys KerboExt writes under HKEY_CLASSES_ROOT: its ProgIDs, its class key and the
// handler entries of files, folders and drives, each with what registration and its removal
// do to it. The parents of the handler entries belong to everybody and are never removed.
class RegistryScript {
public:
    struct Key {
        QString path;
        QList<QPair<QString, QString>> values;  // name (empty: the default value) and text
        bool replaced = false;                  // deleted with its sub-keys before it is written
        bool kept = false;                      // stays on unregistration
    };

    // strModulo: the library's full path, written where the class names its server.
    explicit RegistryScript(const QString& strModulo);

    const QList<Key>& keys() const { return m_keys; }

    // Both stop at the first key that cannot be written or removed and return false.
    bool Register(platform::Registry& registro) const;
    bool Unregister(platform::Registry& registro) const;

private:
    QList<Key> m_keys;
};
