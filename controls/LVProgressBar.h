#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

// A progress bar that paints itself: a colour gradient in bands up to the position, the
// background beyond it, and the percentage written over it.
class LVProgressBar : public QWidget {
    Q_OBJECT
public:
    // What one paint draws, worked out apart from the painting so that it can be checked.
    struct Disegno {
        struct Banda {
            int nDa = 0;  // left edge, included
            int nA = 0;   // right edge, excluded
            QColor colore;
        };
        bool bVuota = false;  // the whole area in the button-face colour, nothing else
        QList<Banda> aBande;
        int nSfondoDa = -1;  // the background from here to the right border; -1: none
        QString strTesto;    // empty: no text
    };

    explicit LVProgressBar(QWidget* pParent = nullptr);

    void SetRange(short nMinimo, short nMassimo);
    void SetRange32(int nMinimo, int nMassimo);
    void SetPos(int nPosizione);
    void SetStep(int nPasso);
    void StepIt();
    void SetValori(int nMinimo, int nMassimo, int nPasso, int nPosizione);
    void SetText(const QString& strPrefisso, bool bMostraTesto);

    int Minimo() const { return m_nMinimo; }
    int Massimo() const { return m_nMassimo; }
    int Passo() const { return m_nPasso; }
    int Posizione() const { return m_nPosizione; }

    Disegno Calcola(int nLarghezza) const;
    QSize sizeHint() const override;

    QColor m_crInizio{255, 0, 0};
    QColor m_crFine{0, 255, 0};
    QColor m_crSfondo;
    QColor m_crTesto{255, 255, 255};
    bool m_bMostraTesto = true;
    QString m_strPrefisso;

protected:
    void paintEvent(QPaintEvent* pEvento) override;

private:
    int m_nMinimo = 0;
    int m_nMassimo = 100;
    int m_nPasso = 10;
    int m_nPosizione = 0;
};
