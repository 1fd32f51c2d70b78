/*
 * Keeps a hive in memory as a tree in which each key owns its values and sub-keys in two vectors,
 * in the order they were made. Beside each vector a hash maps the folded name to a position, and
 * lookups go through it. Every insert and erase must therefore change vector and hash together.
 * Pointers handed out point into the vectors, so adding or removing entries can invalidate them.
 */
#include "HiveKey.h"

#include <utility>

namespace platform {

namespace {

// Windows compares key and value names without regard to case.
QString folded(const QString& name)
{
    return name.toCaseFolded();
}

template <typename Items>
auto* findIn(Items& items, const QHash<QString, std::size_t>& index, const QString& name)
{
    const auto found = index.constFind(folded(name));
    return found == index.cend() ? nullptr : &items[*found];
}

// After an erase the positions behind it move down by one.
void forgetPosition(QHash<QString, std::size_t>& index, const QString& name)
{
    // The name must be in the index: take returns 0 for a missing one, and the loop would then
    // shift the others wrongly. Removing A from A=0, B=1, C=2 leaves B=0, C=1.
    const std::size_t erased = index.take(folded(name));
    for (auto it = index.begin(); it != index.end(); ++it)
        if (*it > erased)
            --*it;
}

}  // namespace

HiveKey::HiveKey(QString name) : m_name(std::move(name)) {}

bool HiveKey::operator==(const HiveKey& other) const
{
    return m_name == other.m_name && m_values == other.m_values && m_subKeys == other.m_subKeys;
}

HiveKey* HiveKey::subKey(const QString& name)
{
    return findIn(m_subKeys, m_subKeyIndex, name);
}

const HiveKey* HiveKey::subKey(const QString& name) const
{
    return findIn(m_subKeys, m_subKeyIndex, name);
}

const HiveKey* HiveKey::findKey(const QStringList& path) const
{
    // The cast only shares the walk below, which changes nothing.
    return const_cast<HiveKey*>(this)->findKey(path);
}

HiveKey* HiveKey::findKey(const QStringList& path)
{
    // An empty path gives this key itself.
    HiveKey* key = this;
    for (const QString& name : path) {
        key = key->subKey(name);
        if (!key)
            return nullptr;
    }
    return key;
}

HiveKey& HiveKey::ensureKey(const QStringList& path)
{
    HiveKey* key = this;
    for (const QString& name : path) {
        HiveKey* next = key->subKey(name);
        if (!next) {
            // The size before the append is the position the new key will get.
            key->m_subKeyIndex.insert(folded(name), key->m_subKeys.size());
            next = &key->m_subKeys.emplace_back(name);
        }
        key = next;
    }
    return *key;
}

bool HiveKey::removeKey(const QStringList& path)
{
    if (path.isEmpty())
        return false;
    HiveKey* parent = findKey(path.mid(0, path.size() - 1));
    HiveKey* found = parent ? parent->subKey(path.last()) : nullptr;
    if (!found)
        return false;
    // Erasing takes the whole branch below the key and moves later siblings down, so found no
    // longer points at it afterwards; the index is corrected from the path's name.
    parent->m_subKeys.erase(parent->m_subKeys.begin() + (found - parent->m_subKeys.data()));
    forgetPosition(parent->m_subKeyIndex, path.last());
    return true;
}

const RegistryValue* HiveKey::value(const QString& name) const
{
    const HiveValue* found = findIn(m_values, m_valueIndex, name);
    return found ? &found->value : nullptr;
}

bool HiveKey::setValue(const QString& name, const RegistryValue& value)
{
    HiveValue* found = findIn(m_values, m_valueIndex, name);
    if (!found) {
        m_valueIndex.insert(folded(name), m_values.size());
        m_values.push_back({name, value});
        return true;
    }
    // An equal value reports no change.
    if (found->value == value)
        return false;
    found->value = value;  // the name keeps its first spelling
    return true;
}

bool HiveKey::removeValue(const QString& name)
{
    HiveValue* found = findIn(m_values, m_valueIndex, name);
    if (!found)
        return false;
    m_values.erase(m_values.begin() + (found - m_values.data()));
    forgetPosition(m_valueIndex, name);
    return true;
}

}  // namespace platform
