/*
 * Builds a one-row selection on each call, filling in just the entry's index.
 */
#include "VistaEliminazione.h"

VistaEliminazione::VistaEliminazione(int nIndice, int nRighe) : m_nIndice(nIndice), m_nRighe(nRighe) {}

QList<CElementoLista> VistaEliminazione::RigheSelezionate() const
{
    CElementoLista riga;
    riga.m_nIndice = m_nIndice;
    return {riga};
}
