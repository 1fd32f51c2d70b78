/*
 * Keeps program settings as values of a registry store, one key per section. Each read and write
 * first goes through sectionKey(), which makes sure the key is there, and then makes a single call
 * on the registry. The store is held by reference, so the registry must outlive this object.
 */
#include "ProfileStore.h"

#include "Registry.h"

namespace platform {

ProfileStore::ProfileStore(Registry& registry) : m_registry(registry) {}

ProfileStore::ProfileStore() : ProfileStore(Registry::shared()) {}

QString ProfileStore::applicationKey()
{
    return QStringLiteral("Software\\Lumvane\\Kerbo");
}

QString ProfileStore::sectionKey(const QString& section)
{
    const QString key = applicationKey() + u'\\' + section;
    // Reading creates the keys too, as the class library's profile functions do; creating
    // the section key creates the application key with it.
    if (!m_registry.keyExists(RegistryRoot::CurrentUser, key))
        m_registry.createKey(RegistryRoot::CurrentUser, key);
    return key;
}

int ProfileStore::getProfileInt(const QString& section, const QString& entry, int defaultValue)
{
    const std::optional<RegistryValue> stored = m_registry.value(RegistryRoot::CurrentUser, sectionKey(section), entry);
    // The stored type is not looked at, only the size: more than four bytes give the default,
    // while the string "12", three bytes with its zero, reads as 12849.
    const std::optional<std::uint32_t> number = stored ? stored->dwordValue() : std::nullopt;
    return number ? static_cast<int>(*number) : defaultValue;
}

bool ProfileStore::writeProfileInt(const QString& section, const QString& entry, int value)
{
    // The cast keeps the bits, so -1 is stored as 0xFFFFFFFF and getProfileInt() casts it back to
    // -1.
    return m_registry.setValue(RegistryRoot::CurrentUser, sectionKey(section), entry,
                               RegistryValue::dword(static_cast<std::uint32_t>(value)));
}

QString ProfileStore::getProfileString(const QString& section, const QString& entry, const QString& defaultValue)
{
    const std::optional<RegistryValue> stored = m_registry.value(RegistryRoot::CurrentUser, sectionKey(section), entry);
    // A stored empty string is returned as it is; the default stands in only for a missing value.
    return stored ? stored->text() : defaultValue;
}

bool ProfileStore::writeProfileString(const QString& section, const QString& entry, const QString& value)
{
    return m_registry.setValue(RegistryRoot::CurrentUser, sectionKey(section), entry, RegistryValue::string(value));
}

}  // namespace platform
