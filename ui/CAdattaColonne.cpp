#include "CAdattaColonne.h"

#include "CVistaDettagli.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>

#include <algorithm>
#include <numeric>

CAdattaColonne::CAdattaColonne(CVistaDettagli* pVista, QList<int> aLarghezzeMinime)
    : QObject(pVista), m_pVista(pVista), m_aMinime(std::move(aLarghezzeMinime))
{
    QHeaderView* pIntestazione = m_pVista->header();
    for (int i = 0; i < m_aMinime.size(); ++i)
        pIntestazione->resizeSection(i, m_aMinime.at(i));
    // The header also resizes sections of its own accord; a drag is what the user does.
    connect(pIntestazione, &QHeaderView::sectionResized, this, [this] {
        if (!m_bAdattando && QGuiApplication::mouseButtons() != Qt::NoButton)
            m_bDellUtente = true;
    });
    m_pArea = m_pVista->viewport();
    m_pArea->installEventFilter(this);
}

bool CAdattaColonne::eventFilter(QObject* pOggetto, QEvent* pEvento)
{
    // Compared by address: events still arrive while the view is being destroyed.
    if (pOggetto == m_pArea && pEvento->type() == QEvent::Resize)
        Adatta();
    return QObject::eventFilter(pOggetto, pEvento);
}

QList<int> CAdattaColonne::LarghezzeNecessarie() const
{
    // The view's own measure (the rows in sight and a few hundred more) and the header's.
    QList<int> aNecessarie;
    for (int nColonna = 0; nColonna < m_aMinime.size(); ++nColonna)
        aNecessarie << std::max(static_cast<const QAbstractItemView*>(m_pVista)->sizeHintForColumn(nColonna),
                                m_pVista->header()->sectionSizeHint(nColonna));
    return aNecessarie;
}

void CAdattaColonne::TieniIntere(QList<int> aColonne, int nMassimo)
{
    m_aIntere = std::move(aColonne);
    m_nMassimoIntere = nMassimo;
}

QList<int> CAdattaColonne::Minime(const QList<int>& aNecessarie) const
{
    QList<int> aMinime = m_aMinime;
    for (int nColonna : m_aIntere)
        if (nColonna < aMinime.size())
            aMinime[nColonna] = std::max(aMinime.at(nColonna), std::min(aNecessarie.at(nColonna), m_nMassimoIntere));
    return aMinime;
}

QList<int> CAdattaColonne::Larghezze(int nSpazio) const
{
    const QList<int> aNecessarie = LarghezzeNecessarie();
    const QList<int> aMinime = Minime(aNecessarie);
    QList<int> aLarghezze = aMinime;
    int nMancante = 0;  // what the cut columns lack at their given widths
    int nAvanzo = 0;    // what the others have beyond their texts
    for (int i = 0; i < aLarghezze.size(); ++i) {
        nMancante += std::max(0, aNecessarie.at(i) - aMinime.at(i));
        nAvanzo += std::max(0, aMinime.at(i) - aNecessarie.at(i));
    }
    const int nLibero = std::max(0, nSpazio - std::accumulate(aMinime.cbegin(), aMinime.cend(), 0));
    if (nMancante == 0)
        return aLarghezze;
    // The free room first, then what the others can spare in proportion to it. The smallest
    // lack is met first, so that a column a little short shows whole.
    const int nDato = std::min(nMancante, nLibero + nAvanzo);
    const int nPreso = std::max(0, nDato - nLibero);
    QList<int> aCorte;
    for (int i = 0; i < aLarghezze.size(); ++i) {
        const int nScarto = aNecessarie.at(i) - aMinime.at(i);
        if (nScarto > 0)
            aCorte << i;
        else if (nAvanzo > 0)
            aLarghezze[i] -= static_cast<int>(qint64(-nScarto) * nPreso / nAvanzo);
    }
    std::sort(aCorte.begin(), aCorte.end(),
              [&](int a, int b) { return aNecessarie.at(a) - aMinime.at(a) < aNecessarie.at(b) - aMinime.at(b); });
    int nRestante = nDato;
    for (qsizetype k = 0; k < aCorte.size(); ++k) {
        const int i = aCorte.at(k);
        const int nQuota =
            std::min<int>(aNecessarie.at(i) - aMinime.at(i), static_cast<int>(nRestante / (aCorte.size() - k)));
        aLarghezze[i] += nQuota;
        nRestante -= nQuota;
    }
    return aLarghezze;
}

void CAdattaColonne::Adatta()
{
    if (m_bDellUtente || !m_pVista->model())
        return;
    const QList<int> aLarghezze = Larghezze(m_pVista->viewport()->width());
    m_bAdattando = true;
    for (int i = 0; i < aLarghezze.size(); ++i)
        m_pVista->header()->resizeSection(i, aLarghezze.at(i));
    m_bAdattando = false;
}
