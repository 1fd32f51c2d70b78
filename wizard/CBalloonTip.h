#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <memory>

class QPainterPath;
class QTextDocument;

// A balloon message: a light yellow box with a black one-pixel frame that stands above its
// point, its tail pointing down at it, and shows a text in the given font and colour. It closes
// after three seconds or at the first click on it. Only one exists at a time.
class CBalloonTip : public QWidget {
    Q_OBJECT
public:
    static constexpr int nDurataMs = 3000;
    static constexpr int nAltezzaCoda = 16;
    // The tail's tip, from the balloon's right edge: the balloon lies mostly left of its point.
    static constexpr int nCodaDaDestra = 44;

    // Shows a balloon whose tail points at ptPunto (screen coordinates), nLarghezza wide and
    // nAltezza high above the tail (taller when the text needs it). False, and nothing shown,
    // while another balloon is up.
    static bool ShowBalloon(QWidget* pProprietario, const QPoint& ptPunto, int nLarghezza, int nAltezza,
                            const QString& strTesto, const QFont& font, const QColor& colore);
    // The balloon shown now, or none.
    static CBalloonTip* Corrente();

    QString Testo() const { return m_strTesto; }
    QPoint Punta() const;
    QColor ColoreTesto() const { return m_colore; }
    // The height asked for, and the body's height as shown.
    int AltezzaRichiesta() const { return m_nAltezzaRichiesta; }
    int AltezzaCorpo() const { return m_nAltezzaCorpo; }
    // The balloon's shape within its window.
    QRegion Sagoma() const { return m_maschera; }

    ~CBalloonTip() override;

protected:
    void paintEvent(QPaintEvent* pEvento) override;
    void mousePressEvent(QMouseEvent* pEvento) override;

private:
    CBalloonTip(QWidget* pProprietario, int nLarghezza, int nAltezza, const QString& strTesto, const QFont& font,
                const QColor& colore);
    void Chiudi();
    QPainterPath Contorno() const;
    QRect RettangoloTesto() const;

    QString m_strTesto;
    QColor m_colore;
    int m_nAltezzaRichiesta = 0;
    int m_nAltezzaCorpo = 0;
    QRegion m_maschera;
    std::unique_ptr<QTextDocument> m_pTesto;

    static QPointer<CBalloonTip> s_pCorrente;
};
