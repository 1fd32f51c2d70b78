#pragma once

#include "IVistaLista.h"

// The list as the delete command sees it when one file row is selected: the row of one entry
// among many, in the flat layout, with nothing to refresh afterwards.
class VistaEliminazione : public IVistaLista {
public:
    VistaEliminazione(int nIndice, int nRighe);

    QList<CElementoLista> RigheSelezionate() const override;
    int NumeroRighe() const override { return m_nRighe; }
    QString Sottocartella() const override { return {}; }
    void AzzeraSottocartella() override {}
    void AggiornaLista() override {}
    bool ModoAlbero() const override { return false; }
    void AggiungiPercorso(const QString&) override {}
    void RimuoviPercorso(const QString&) override {}
    void AggiornaAlbero() override {}
    void AccettaDrop(bool) override {}
    // The command closes the window after a failed delete.
    void ChiudiFinestra() override { m_bChiusa = true; }

    bool Chiusa() const { return m_bChiusa; }

private:
    int m_nIndice;
    int m_nRighe;
    bool m_bChiusa = false;
};
