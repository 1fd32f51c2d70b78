#pragma once

#include "CKerboDoc.h"
#include "IVistaLista.h"

#include <QStringList>

// A list over a document: rows built as the classic list builds them, a selection the test
// chooses by row names, and a record of every refresh asked for.
class VistaListaProva : public IVistaLista {
public:
    explicit VistaListaProva(CKerboDoc& doc, bool bModoAlbero = true);

    void Ricostruisci();
    // Selects the rows with these names (as the list shows them); an empty list selects nothing.
    void Seleziona(const QStringList& aNomi);
    void SelezionaTutto();

    QList<CElementoLista> RigheSelezionate() const override;
    int NumeroRighe() const override { return static_cast<int>(m_aRighe.size()); }
    QString Sottocartella() const override { return m_strSottocartella; }
    void AzzeraSottocartella() override { m_strSottocartella.clear(); }
    void AggiornaLista() override;
    bool ModoAlbero() const override { return m_bModoAlbero; }
    void AggiungiPercorso(const QString& strCartella) override { m_aAggiunti << strCartella; }
    void RimuoviPercorso(const QString& strCartella) override { m_aRimossi << strCartella; }
    void AggiornaAlbero() override { ++m_nAggiornamentiAlbero; }
    void AccettaDrop(bool bAccetta) override { m_aDrop << bAccetta; }
    void ChiudiFinestra() override { m_bChiusa = true; }

    CKerboDoc& m_doc;
    bool m_bModoAlbero;
    QList<CElementoLista> m_aRighe;
    QList<int> m_aSelezionate;
    QString m_strSottocartella;
    int m_nAggiornamentiLista = 0;
    int m_nAggiornamentiAlbero = 0;
    QStringList m_aAggiunti;
    QStringList m_aRimossi;
    QList<bool> m_aDrop;
    bool m_bChiusa = false;
};
