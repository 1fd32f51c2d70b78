/*
 * Keeps a bounded list of paths in memory, newest first, and copies it to and from numbered
 * settings values. Changes reach the settings only when WriteList runs.
 */
#include "CRecentFileList.h"

#include "ProfileStore.h"
#include "Registry.h"

CRecentFileList::CRecentFileList(QString strSezione, int nDimensione)
    : m_strSezione(std::move(strSezione)), m_nDimensione(nDimensione)
{
}

void CRecentFileList::Add(const QString& strPercorso)
{
    if (strPercorso.isEmpty())
        return;
    // Removing the old entry first keeps paths unique and stops a repeated path from pushing out
    // another.
    m_aFile.removeAll(strPercorso);
    m_aFile.prepend(strPercorso);
    while (m_aFile.size() > m_nDimensione)
        m_aFile.removeLast();
}

void CRecentFileList::Remove(int nIndice)
{
    if (nIndice >= 0 && nIndice < m_aFile.size())
        m_aFile.removeAt(nIndice);
}

QString CRecentFileList::operator[](int nIndice) const
{
    return nIndice >= 0 && nIndice < m_aFile.size() ? m_aFile.at(nIndice) : QString();
}

static QString NomeVoce(int nIndice)
{
    return QStringLiteral("File%1").arg(nIndice + 1);
}

void CRecentFileList::ReadList(platform::ProfileStore& profilo)
{
    m_aFile.clear();
    const platform::Registry::Batch lettura(profilo.registry());
    for (int i = 0; i < m_nDimensione; ++i) {
        const QString strPercorso = profilo.getProfileString(m_strSezione, NomeVoce(i), QString());
        // Empty slots are skipped, so File1 and File3 alone become entries 0 and 1.
        if (!strPercorso.isEmpty())
            m_aFile.append(strPercorso);
    }
}

void CRecentFileList::WriteList(platform::ProfileStore& profilo) const
{
    const platform::Registry::Batch scrittura(profilo.registry());
    // Every slot is written, the unused ones as empty strings, so removed paths do not come back.
    for (int i = 0; i < m_nDimensione; ++i)
        profilo.writeProfileString(m_strSezione, NomeVoce(i), (*this)[i]);
}
