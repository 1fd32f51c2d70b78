#pragma once

#include "Registry.h"

#include <QHash>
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
// The root key of a hive has an empty name; paths are lists of key names below it. Values
// and sub-keys are indexed by their case-folded names, so a key with many of them reads in
// linear time.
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
    // The same names, values and sub-keys in the same order; the indexes follow from them.
    bool operator==(const HiveKey& other) const;

private:
    HiveKey* subKey(const QString& name);
    const HiveKey* subKey(const QString& name) const;

    QString m_name;
    std::vector<HiveValue> m_values;
    std::vector<HiveKey> m_subKeys;
    QHash<QString, std::size_t> m_valueIndex;   // folded name -> position in m_values
    QHash<QString, std::size_t> m_subKeyIndex;  // folded name -> position in m_subKeys
};

}  // namespace platform
