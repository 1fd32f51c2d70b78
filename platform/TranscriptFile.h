#pragma once

#include "UiService.h"

#include <QString>

#include <optional>

namespace platform {

// The transcript of an unattended run: one line per dialog, message box or shell request,
// kind<TAB>caption<TAB>text<TAB>answer. Inside a field a backslash is written "\\", a line
// break "\n", a carriage return "\r" and a tab "\t", so every line reads back unambiguously.
// Each line is appended and flushed as it happens: the process may be killed at any time.
class TranscriptFile {
public:
    explicit TranscriptFile(QString path);

    const QString& path() const { return m_path; }
    // False when the line could not be written; the run goes on regardless.
    bool append(const ShownDialog& shown) const;

    static QString line(const ShownDialog& shown);
    // The inverse of line(); nullopt for a line that is not four well-formed fields.
    static std::optional<ShownDialog> parseLine(const QString& line);

    static QString escapeField(const QString& field);
    static std::optional<QString> unescapeField(const QString& field);

private:
    QString m_path;
};

}  // namespace platform
