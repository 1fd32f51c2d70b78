/*
 * Turns calls that name a root, a backslash path and a value into reads and updates of four hive
 * files. Each call picks the hive with hiveOf and the key names inside it with keyPathIn, then
 * passes a lambda to HiveFile::read or HiveFile::update, which copies results out or reports
 * whether it changed the tree. HKEY_CLASSES_ROOT has no file: it shares the first hive with
 * HKEY_CURRENT_USER. Creating and setting first look without the lock and stop there if nothing
 * would change.
 */
#include "Registry.h"

#include "HiveFile.h"

#include <QDir>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>

namespace platform {

namespace {

struct HiveFileName {
    const char* fileName;
    const char* rootName;
};

// In the order of Registry::m_hives.
constexpr std::array<HiveFileName, 4> hiveFileNames{{
    {"HKCU.reg", "HKEY_CURRENT_USER"},
    {"HKLM.reg", "HKEY_LOCAL_MACHINE"},
    {"HKCC.reg", "HKEY_CURRENT_CONFIG"},
    {"HKU.reg", "HKEY_USERS"},
}};

// The result indexes both hiveFileNames and Registry::m_hives, so the three must keep one order.
// ClassesRoot gives 0 like CurrentUser; only the prefix added by keyPathIn keeps their keys apart.
std::size_t hiveIndex(RegistryRoot root)
{
    switch (root) {
    case RegistryRoot::ClassesRoot:
    case RegistryRoot::CurrentUser:
        return 0;
    case RegistryRoot::LocalMachine:
        return 1;
    case RegistryRoot::CurrentConfig:
        return 2;
    case RegistryRoot::Users:
        return 3;
    }
    return 0;
}

// An empty path passes, so the root itself can be given values.
bool isStorablePath(const QStringList& path)
{
    return std::all_of(path.cbegin(), path.cend(), HiveFormat::isStorableName);
}

HiveFile::Change changed(bool madeChange)
{
    return madeChange ? HiveFile::Change::Made : HiveFile::Change::None;
}

// Unlike changed, this treats finding nothing to alter as a refusal: deleting needs something to
// delete, while setting an equal value is no failure.
HiveFile::Change refusedUnless(bool madeChange)
{
    return madeChange ? HiveFile::Change::Made : HiveFile::Change::Refused;
}

}  // namespace

// The zero counts as data: "ab" is stored as 3 bytes, an empty text as 1.
RegistryValue RegistryValue::string(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    bytes.append('\0');
    return {RegSz, bytes};
}

RegistryValue RegistryValue::dword(std::uint32_t value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return {RegDword, bytes};
}

// Text after an embedded zero is dropped: the bytes of "ab", a zero and "cd" read as "ab". The
// type is not looked at.
QString RegistryValue::text() const
{
    const qsizetype zero = data.indexOf('\0');
    // Keeps a leading byte order mark: it is part of the value, as other programs stored it.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder(zero < 0 ? data : data.first(zero));
}

// The bytes 34 12 are padded to 34 12 00 00 and read as 0x1234, or 4660. Empty data reads as 0,
// five bytes give no number, and the type is not checked.
std::optional<std::uint32_t> RegistryValue::dwordValue() const
{
    if (data.size() > 4)
        return std::nullopt;
    QByteArray buffer(4, '\0');
    std::copy(data.cbegin(), data.cend(), buffer.begin());
    return qFromLittleEndian<std::uint32_t>(buffer.constData());
}

Registry::Registry(QString directory) : m_directory(std::move(directory))
{
    for (std::size_t i = 0; i < m_hives.size(); ++i) {
        m_hives.at(i) =
            std::make_unique<HiveFile>(QDir(m_directory).filePath(QLatin1String(hiveFileNames.at(i).fileName)),
                                       QLatin1String(hiveFileNames.at(i).rootName));
    }
}

// Defined here because the unique_ptr members need the complete HiveFile to delete it, and the
// header only declares it.
Registry::~Registry() = default;

// Holds a reference, so the registry must outlive the batch. Each beginBatch here is matched by an
// endBatch in the destructor, on all four hives.
Registry::Batch::Batch(const Registry& registry) : m_registry(registry)
{
    for (const auto& hive : m_registry.m_hives)
        hive->beginBatch();
}

Registry::Batch::~Batch()
{
    for (const auto& hive : m_registry.m_hives)
        hive->endBatch();
}

Registry& Registry::shared()
{
    // Built at the first call, so the environment is read once; changing the variables later does
    // not move the store.
    static Registry registry(defaultDirectory());
    return registry;
}

QString Registry::defaultDirectory()
{
    const QString explicitFolder = qEnvironmentVariable("KERBO_REGISTRY_DIR");
    if (!explicitFolder.isEmpty())
        return explicitFolder;
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty() || QDir::isRelativePath(configHome))  // relative ones are invalid
        configHome = QDir::homePath() + QStringLiteral("/.config");
    return configHome + QStringLiteral("/Lumvane");
}

QString Registry::hiveFilePath(RegistryRoot root) const
{
    return hiveOf(root).filePath();
}

HiveFile& Registry::hiveOf(RegistryRoot root) const
{
    return *m_hives.at(hiveIndex(root));
}

QStringList Registry::keyPathIn(RegistryRoot root, const QString& path)
{
    QStringList names = path.split(u'\\', Qt::SkipEmptyParts);
    // With ClassesRoot, ".txt" becomes Software, Classes, ".txt", and an empty path becomes the
    // Classes key, not the top of the hive.
    if (root == RegistryRoot::ClassesRoot)
        names = QStringList{QStringLiteral("Software"), QStringLiteral("Classes")} + names;
    return names;
}

bool Registry::keyExists(RegistryRoot root, const QString& path) const
{
    bool exists = false;
    hiveOf(root).read([&](const HiveKey& hive) { exists = hive.findKey(keyPathIn(root, path)) != nullptr; });
    return exists;
}

bool Registry::createKey(RegistryRoot root, const QString& path)
{
    const QStringList keyPath = keyPathIn(root, path);
    if (!isStorablePath(keyPath))
        return false;
    // A key that is there costs no lock and no write.
    if (keyExists(root, path))
        return true;
    return hiveOf(root).update([&](HiveKey& hive) {
        // Looks again inside the update: another process may have created the key since the check
        // above, which held no lock.
        if (hive.findKey(keyPath))
            return HiveFile::Change::None;
        hive.ensureKey(keyPath);
        return HiveFile::Change::Made;
    });
}

bool Registry::deleteKey(RegistryRoot root, const QString& path)
{
    // Tests the caller's path, not keyPath: for ClassesRoot the prefix makes keyPath non-empty,
    // and an empty path would remove the whole Classes key.
    if (path.split(u'\\', Qt::SkipEmptyParts).isEmpty())
        return false;  // a root is never deleted, HKEY_CLASSES_ROOT included
    const QStringList keyPath = keyPathIn(root, path);
    return hiveOf(root).update([&](HiveKey& hive) { return refusedUnless(hive.removeKey(keyPath)); });
}

QStringList Registry::subKeyNames(RegistryRoot root, const QString& path) const
{
    QStringList names;
    hiveOf(root).read([&](const HiveKey& hive) {
        // The key pointer is used only inside the lambda; names are copied out. A missing key and
        // a key without sub-keys both give an empty list.
        if (const HiveKey* key = hive.findKey(keyPathIn(root, path))) {
            for (const HiveKey& subKey : key->subKeys())
                names.append(subKey.name());
        }
    });
    return names;
}

QStringList Registry::valueNames(RegistryRoot root, const QString& path) const
{
    QStringList names;
    hiveOf(root).read([&](const HiveKey& hive) {
        if (const HiveKey* key = hive.findKey(keyPathIn(root, path))) {
            for (const HiveValue& value : key->values())
                names.append(value.name);
        }
    });
    return names;
}

// No value comes back both when the key is missing and when only the name is; keyExists tells the
// two apart.
std::optional<RegistryValue> Registry::value(RegistryRoot root, const QString& path, const QString& name) const
{
    std::optional<RegistryValue> found;
    hiveOf(root).read([&](const HiveKey& hive) {
        if (const HiveKey* key = hive.findKey(keyPathIn(root, path))) {
            if (const RegistryValue* stored = key->value(name))
                found = *stored;
        }
    });
    return found;
}

// Equality covers type and bytes, so the same bytes under another type are written again. The
// parameter hides the method value, hence the explicit this.
bool Registry::setValue(RegistryRoot root, const QString& path, const QString& name, const RegistryValue& value)
{
    const QStringList keyPath = keyPathIn(root, path);
    if (!isStorablePath(keyPath) || !HiveFormat::isStorableName(name))
        return false;
    // Writing what is there already costs no lock and no write.
    if (this->value(root, path, name) == value)
        return true;
    return hiveOf(root).update([&](HiveKey& hive) { return changed(hive.ensureKey(keyPath).setValue(name, value)); });
}

bool Registry::deleteValue(RegistryRoot root, const QString& path, const QString& name)
{
    const QStringList keyPath = keyPathIn(root, path);
    return hiveOf(root).update([&](HiveKey& hive) {
        HiveKey* key = hive.findKey(keyPath);
        // A missing key counts as refused, like a missing value, and is not created on the way.
        return refusedUnless(key && key->removeValue(name));
    });
}

}  // namespace platform
