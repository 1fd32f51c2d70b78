#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// A desktop entry file (.desktop) of type Application, written atomically.
struct DesktopEntry {
    QString name;
    QString genericName;
    QString comment;
    QStringList keywords;
    QStringList categories;
    QString program;        // the executable
    QStringList arguments;  // literal arguments before the field code
    QString fieldCode;      // "%f", "%F" or empty
    QString workingFolder;
    QString icon;
    QStringList mimeTypes;
    bool noDisplay = false;
    bool tryExec = false;  // the menus leave the entry out once the program is gone

    // The Exec= value: each argument quoted and escaped as the desktop entry format asks.
    QString execLine() const;
    QString toText() const;
    bool save(const QString& filePath) const;

    static QString quoteExecArgument(const QString& argument);
    static QString escapeValue(const QString& value);
};

}  // namespace platform
