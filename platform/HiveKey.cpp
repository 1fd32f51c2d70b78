/*
 * Keeps a tree of registry keys in which each key owns its values and sub-keys in vectors, with a
 * hash beside each vector from folded name to position. Lookups fold the name and go through the
 * hash, while the vectors keep the order of creation. Vector and hash must change together: an
 * addition records the next position, and a removal shifts the later ones down. Pointers handed
 * out lead into the vectors, so adding or removing entries can invalidate them.
 */
#include "HiveKey.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// Windows compares key and value names without regard to case. Nearly every name is ASCII, and
// folded by hand it costs a fraction of the full Unicode folding done at every lookup.
QString folded(const QString& name)
{
    QString result = name;
    const auto isUpper = [](char16_t c) { return c >= u'A' && c <= u'Z'; };
    const char16_t* const begin = reinterpret_cast<const char16_t*>(name.constData());
    const char16_t* const end = begin + name.size();
    // One character outside ASCII sends the whole name through Unicode folding, so a given name
    // always yields the same hash key.
    for (const char16_t* c = begin; c != end; ++c)
        if (*c >= 0x80)
            return name.toCaseFolded();
    const char16_t* first = std::find_if(begin, end, isUpper);
    if (first == end)
        return result;
    // The copy shares its text with name until data() detaches it, so the caller's string stays as
    // it was. A name without capitals has already returned and costs no allocation.
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    for (qsizetype i = first - begin; i < result.size(); ++i)
        if (isUpper(out[i]))
            out[i] = static_cast<char16_t>(out[i] + (u'a' - u'A'));
    return result;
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
    // The name must be in the index: take() gives 0 for a missing one, and the loop would then
    // shift the other positions wrongly. With positions 0, 1 and 2, erasing 1 turns 2 into 1.
    const std::size_t erased = index.take(folded(name));
    for (auto it = index.begin(); it != index.end(); ++it)
        if (*it > erased)
            --*it;
}

}  // namespace

HiveKey::HiveKey(QString name) : m_name(std::move(name)) {}

bool HiveKey::operator==(const HiveKey& other) const
{
    // Names are compared with regard to case here, unlike in lookups.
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
    return const_cast<HiveKey*>(this)->findKey(path);
}

HiveKey* HiveKey::findKey(const QStringList& path)
{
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
            // The size before the append is the new key's position: with two sub-keys present it
            // is 2. The append may move the siblings, but not key itself, which lies outside this
            // vector.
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
    // The distance from the start of the vector gives the position to erase; everything below the
    // key goes with it, and found must not be used afterwards.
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
