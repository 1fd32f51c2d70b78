#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace platform {

class HiveFile;

// The roots of the store; HKEY_CLASSES_ROOT is HKEY_CURRENT_USER "Software\Classes".
enum class RegistryRoot { ClassesRoot, CurrentConfig, CurrentUser, LocalMachine, Users };

// Value types with their Windows numbers, kept with the bytes.
enum RegistryType : std::uint32_t {
    RegNone = 0,
    RegSz = 1,
    RegExpandSz = 2,
    RegBinary = 3,
    RegDword = 4,
    RegMultiSz = 7,
    RegQword = 11,
};

struct RegistryValue {
    std::uint32_t type = RegNone;
    QByteArray data;  // exactly the stored bytes; REG_SZ is UTF-8, with or without its zero

    static RegistryValue string(const QString& text);  // REG_SZ with its terminating zero
    static RegistryValue dword(std::uint32_t value);   // REG_DWORD, little-endian

    // The bytes up to the first zero, or all of them when there is none, as UTF-8.
    QString text() const;
    // The bytes as a little-endian number, as a 4-byte buffer receives them: shorter data
    // is zero-extended, longer data does not fit.
    std::optional<std::uint32_t> dwordValue() const;

    bool operator==(const RegistryValue&) const = default;
};

// A hive store of our own: one file per root, in the ".reg" export text format, in
// $KERBO_REGISTRY_DIR or else $XDG_CONFIG_HOME/Lumvane (~/.config/Lumvane). Key and value
// names compare without regard to case and keep the spelling they were created with; the
// empty value name is the key's default value ("@"). Paths use "\" between key names; empty
// names between separators are ignored, the empty path is the root itself.
//
// Every change is a locked read-modify-write that replaces the file atomically, so several
// processes can write at once without losing each other's values. A file that cannot be
// parsed is kept aside as NAME.bad (NAME.bad.2, .3 ... when older ones exist) and a new,
// empty one is started. Failures come back as false or an empty result, nothing else.
class Registry {
public:
    explicit Registry(QString directory);
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // The store every part of the program shares, in the folder the environment names.
    static Registry& shared();
    static QString defaultDirectory();

    QString directory() const { return m_directory; }
    QString hiveFilePath(RegistryRoot root) const;

    bool keyExists(RegistryRoot root, const QString& path) const;
    bool createKey(RegistryRoot root, const QString& path);  // with its missing parents
    bool deleteKey(RegistryRoot root, const QString& path);  // with its sub-keys
    QStringList subKeyNames(RegistryRoot root, const QString& path) const;
    QStringList valueNames(RegistryRoot root, const QString& path) const;

    std::optional<RegistryValue> value(RegistryRoot root, const QString& path, const QString& name) const;
    // Creates the key when missing. Names holding a line break or a zero are refused.
    bool setValue(RegistryRoot root, const QString& path, const QString& name, const RegistryValue& value);
    bool deleteValue(RegistryRoot root, const QString& path, const QString& name);

    // While one lives, a run of reads and writes that waits for nothing (a list, a table of
    // options) looks at each file once instead of at every read.
    class Batch {
    public:
        explicit Batch(const Registry& registry);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        const Registry& m_registry;
    };

private:
    // The hive a root lives in, and the root's path inside it.
    HiveFile& hiveOf(RegistryRoot root) const;
    static QStringList keyPathIn(RegistryRoot root, const QString& path);

    QString m_directory;
    std::array<std::unique_ptr<HiveFile>, 4> m_hives;  // HKCU, HKLM, HKCC, HKU
};

}  // namespace platform
