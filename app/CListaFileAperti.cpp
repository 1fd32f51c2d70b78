/*
 * Keeps two parallel lists in step: the path at an index belongs to the window at the same index,
 * so additions and removals touch both, and lookups search the paths and use the found index in
 * the other list.
 */
#include "CListaFileAperti.h"

void CListaFileAperti::Aggiungi(const QString& strPercorso, IFinestraArchivio* pFrame)
{
    m_aPercorsi.append(strPercorso);
    m_aFrame.append(pFrame);
}

void CListaFileAperti::ImpostaFrame(const QString& strPercorso, IFinestraArchivio* pFrame)
{
    const auto nIndice = m_aPercorsi.indexOf(strPercorso);
    if (nIndice >= 0)
        m_aFrame[nIndice] = pFrame;
}

IFinestraArchivio* CListaFileAperti::Trova(const QString& strPercorso) const
{
    const auto nIndice = m_aPercorsi.indexOf(strPercorso);
    return nIndice >= 0 ? m_aFrame.at(nIndice) : nullptr;
}

void CListaFileAperti::Rimuovi(const QString& strPercorso)
{
    const auto nIndice = m_aPercorsi.indexOf(strPercorso);
    if (nIndice < 0)
        return;
    m_aPercorsi.removeAt(nIndice);
    m_aFrame.removeAt(nIndice);
}
