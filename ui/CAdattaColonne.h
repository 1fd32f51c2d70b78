#pragma once

#include <QList>
#include <QObject>

class CVistaDettagli;

// The details view's column widths: the given ones, widened to what the texts of the first rows
// need with the free room of the view and, when that is not enough, with what the columns whose
// texts are narrower can spare. Columns kept whole always get what their texts need (up to a
// limit): the view scrolls sideways rather than cut them. Once the user drags a column border
// the widths are the user's.
class CAdattaColonne : public QObject {
public:
    CAdattaColonne(CVistaDettagli* pVista, QList<int> aLarghezzeMinime);

    // aColonne are kept whole, each up to nMassimo pixels.
    void TieniIntere(QList<int> aColonne, int nMassimo);

    // After the rows changed, and when the view changes size.
    void Adatta();

protected:
    bool eventFilter(QObject* pOggetto, QEvent* pEvento) override;

private:
    QList<int> LarghezzeNecessarie() const;
    // The given widths, those of the columns kept whole raised to what their texts need.
    QList<int> Minime(const QList<int>& aNecessarie) const;
    QList<int> Larghezze(int nSpazio) const;

    CVistaDettagli* m_pVista;
    QObject* m_pArea;
    QList<int> m_aMinime;
    QList<int> m_aIntere;
    int m_nMassimoIntere = 0;
    bool m_bDellUtente = false;
    bool m_bAdattando = false;
};
