#pragma once

#include "Registry.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace platform {

struct HiveValue {
    QString name;  // empty: the key's default value
    RegistryValue value;
    bool operator==(const HiveValue&) const = default;
};

// One key of a hive in memory, with its values and sub-keys in the order they were made.
// Names are found without regard to case and keep the spelling they were first given.
// The root key of a hive has an empty name; paths are lists of key names below it.
class HiveKey {
public:
    explicit HiveKey(QString name = {});

    const QString& name() const { return m_name; }
    const std::vector<HiveValue>& values() const { return m_values; }
    const std::vector<HiveKey>& subKeys() const { return m_subKeys; }

    const HiveKey* findKey(const QStringList& path) const;
    HiveKey* findKey(const QStringList& path);
    // Creates what is missing of the path; existing keys keep their spelling.
    HiveKey& ensureKey(const QStringList& path);
    bool removeKey(const QStringList& path);  // the empty path (the root) is not removed

    const RegistryValue* value(const QString& name) const;
    // True when something changed: a new value, or other bytes or type.
    bool setValue(const QString& name, const RegistryValue& value);
    bool removeValue(const QString& name);

    bool isEmpty() const { return m_values.empty() && m_subKeys.empty(); }
    bool operator==(const HiveKey&) const = default;

private:
    HiveKey* subKey(const QString& name);
    const HiveKey* subKey(const QString& name) const;

    QString m_name;
    std::vector<HiveValue> m_values;
    std::vector<HiveKey> m_subKeys;
};

}  // namespace platform
