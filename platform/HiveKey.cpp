#include "HiveKey.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// Windows compares key and value names without regard to case.
template <typename Items, typename Member>
auto findNamed(Items& items, const QString& name, Member nameMember)
{
    return std::find_if(items.begin(), items.end(), [&](const auto& item) {
        return (item.*nameMember).compare(name, Qt::CaseInsensitive) == 0;
    });
}

}  // namespace

HiveKey::HiveKey(QString name) : m_name(std::move(name)) {}

HiveKey* HiveKey::subKey(const QString& name)
{
    const auto found = findNamed(m_subKeys, name, &HiveKey::m_name);
    return found == m_subKeys.end() ? nullptr : &*found;
}

const HiveKey* HiveKey::subKey(const QString& name) const
{
    const auto found = findNamed(m_subKeys, name, &HiveKey::m_name);
    return found == m_subKeys.end() ? nullptr : &*found;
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
        if (!next)
            next = &key->m_subKeys.emplace_back(name);
        key = next;
    }
    return *key;
}

bool HiveKey::removeKey(const QStringList& path)
{
    if (path.isEmpty())
        return false;
    HiveKey* parent = findKey(path.mid(0, path.size() - 1));
    if (!parent)
        return false;
    const auto found = findNamed(parent->m_subKeys, path.last(), &HiveKey::m_name);
    if (found == parent->m_subKeys.end())
        return false;
    parent->m_subKeys.erase(found);
    return true;
}

const RegistryValue* HiveKey::value(const QString& name) const
{
    const auto found = findNamed(m_values, name, &HiveValue::name);
    return found == m_values.end() ? nullptr : &found->value;
}

bool HiveKey::setValue(const QString& name, const RegistryValue& value)
{
    const auto found = findNamed(m_values, name, &HiveValue::name);
    if (found == m_values.end()) {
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
    const auto found = findNamed(m_values, name, &HiveValue::name);
    if (found == m_values.end())
        return false;
    m_values.erase(found);
    return true;
}

}  // namespace platform
