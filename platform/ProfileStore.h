#pragma once

#include <QString>

namespace platform {

class Registry;

// The class library's profile functions over the store: sections are keys below the
// application key "Software\Lumvane\Kerbo" of HKEY_CURRENT_USER. Reading and writing both
// create the application key and the section key when they are missing; a missing value
// reads as the default and is not written. Failures are silent.
class ProfileStore {
public:
    explicit ProfileStore(Registry& registry);
    ProfileStore();  // over Registry::shared()

    int getProfileInt(const QString& section, const QString& entry, int defaultValue);
    bool writeProfileInt(const QString& section, const QString& entry, int value);
    QString getProfileString(const QString& section, const QString& entry, const QString& defaultValue);
    bool writeProfileString(const QString& section, const QString& entry, const QString& value);

    static QString applicationKey();  // "Software\Lumvane\Kerbo"
    Registry& registry() const { return m_registry; }

private:
    QString sectionKey(const QString& section);  // creates both keys when missing

    Registry& m_registry;
};

}  // namespace platform
