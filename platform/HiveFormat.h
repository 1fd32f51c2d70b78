#pragma once

#include "HiveKey.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// The text of a hive file: a Windows ".reg" export of one root ("HKEY_CURRENT_USER" ...).
// Strings that survive the quoted form are written quoted, DWORDs as dword:, everything
// else (other types, a REG_SZ without its zero, with a line break or a zero inside) as hex
// bytes, so every value reads back with its exact type and bytes.
class HiveFormat {
public:
    static constexpr const char* header = "Windows Registry Editor Version 5.00";

    explicit HiveFormat(QString rootName);

    // The hive, or nothing when the text is not a hive of this root (error says why).
    // Reads UTF-8, and UTF-16 with its byte order mark as regedit writes it.
    std::optional<HiveKey> parse(const QByteArray& text, QString* error = nullptr) const;
    QByteArray serialise(const HiveKey& root) const;

    // Names go on one line of the file: no line break and no zero.
    static bool isStorableName(const QString& name);

private:
    QString m_rootName;
};

}  // namespace platform
