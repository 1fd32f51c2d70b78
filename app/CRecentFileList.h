#pragma once

#include <QString>
#include <QStringList>

namespace platform {
class ProfileStore;
}

// The recent-files list of the application: most recent first, a fixed number of entries, kept
// in the settings as "File1" .. "FileN" of its section.
class CRecentFileList {
public:
    CRecentFileList(QString strSezione, int nDimensione);

    void Add(const QString& strPercorso);  // to the top; an existing entry moves up
    void Remove(int nIndice);
    QString operator[](int nIndice) const;  // empty beyond the last entry
    int GetSize() const { return m_nDimensione; }
    int Count() const { return static_cast<int>(m_aFile.size()); }

    void ReadList(platform::ProfileStore& profilo);
    void WriteList(platform::ProfileStore& profilo) const;

private:
    QString m_strSezione;
    int m_nDimensione;
    QStringList m_aFile;
};
