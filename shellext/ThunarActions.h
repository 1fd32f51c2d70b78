#pragma once

#include <QString>

#include <optional>
#include <utility>

// Thunar's custom actions, uca.xml, which holds the user's own actions too: ours is merged in
// and taken out again as one <action> element, found by its unique id, and every other byte
// of the file stays as it was. A file that does not read as an actions document is left alone.
class ThunarActions {
public:
    static constexpr const char* uniqueId = "lumvane-kerbo-kerboext";

    // strFile: the user's uca.xml ($XDG_CONFIG_HOME/Thunar/uca.xml by default).
    explicit ThunarActions(QString strFile = DefaultFile());

    static QString DefaultFile();

    // Our action running strComando. Without a user file, Thunar's own defaults from the
    // configuration folders are the start, so they are not lost to a file of ours alone.
    bool Install(const QString& strComando) const;
    bool Remove() const;

    // The action element as it is written, with its line break.
    static QString ActionElement(const QString& strComando);

private:
    struct Layout {
        std::optional<std::pair<qsizetype, qsizetype>> ours;  // our element, its line break included
        qsizetype insertAt = -1;                              // before the root's end tag
        bool emptyRoot = false;  // the root is written "<actions/>", from insertAt to rootEnd
        qsizetype rootEnd = -1;
    };
    // Where things are in an actions document; none when it is not one.
    static std::optional<Layout> Analyse(const QString& strTesto);
    static QString StartingText();
    bool Save(const QString& strTesto) const;

    QString m_strFile;
};
