/*
 * Keeps a copy of a document's rows and a selection stored as indices into it. Rebuilding drops
 * the selection, since an old index could point at another row.
 */
#include "VistaListaProva.h"

VistaListaProva::VistaListaProva(CKerboDoc& doc, bool bModoAlbero) : m_doc(doc), m_bModoAlbero(bModoAlbero)
{
    Ricostruisci();
}

void VistaListaProva::Ricostruisci()
{
    m_aRighe = m_doc.CostruisciRighe(m_bModoAlbero).Tutte();
    m_aSelezionate.clear();
}

void VistaListaProva::Seleziona(const QStringList& aNomi)
{
    m_aSelezionate.clear();
    // Goes through the rows, not the names: rows sharing a name are all selected, and an unknown
    // name is ignored.
    for (int i = 0; i < m_aRighe.size(); ++i)
        if (aNomi.contains(m_aRighe.at(i).m_strNome))
            m_aSelezionate << i;
}

void VistaListaProva::SelezionaTutto()
{
    m_aSelezionate.clear();
    for (int i = 0; i < m_aRighe.size(); ++i)
        m_aSelezionate << i;
}

QList<CElementoLista> VistaListaProva::RigheSelezionate() const
{
    QList<CElementoLista> aRighe;
    for (int nRiga : m_aSelezionate)
        aRighe << m_aRighe.at(nRiga);
    return aRighe;
}

void VistaListaProva::AggiornaLista()
{
    ++m_nAggiornamentiLista;
    Ricostruisci();
}
