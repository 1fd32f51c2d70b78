#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QWidget;

// How well a window keeps painted during a long operation. Every 10 ms a timer asks for a
// repaint of a small part of one widget of the window, as an uncovered or resized window would;
// the longest time between two paints of that widget is how long the window stayed frozen.
// The timer's own longest interval says how long the event loop did not run at all. Paints of
// the other windows (the wait dialog) are counted apart.
class MisuraRidisegni : public QObject {
    Q_OBJECT
public:
    explicit MisuraRidisegni(QWidget* pBersaglio);

    void Inizia();
    // Stops once the widget painted again after the end of the operation.
    void Termina();

    qint64 PausaPitturaMs() const { return m_nPausaPittura / 1000000; }
    qint64 PausaTimerMs() const { return m_nPausaTimer / 1000000; }
    int PittureBersaglio() const { return m_nPitture; }
    int PittureAltreFinestre() const { return m_nPittureAltre; }

protected:
    bool eventFilter(QObject* pOggetto, QEvent* pEvento) override;

private:
    void Scatto();

    QWidget* m_pBersaglio;
    QTimer m_timer;
    QElapsedTimer m_orologio;
    qint64 m_nUltimaPittura = 0;
    qint64 m_nUltimoScatto = 0;
    qint64 m_nPausaPittura = 0;
    qint64 m_nPausaTimer = 0;
    int m_nPitture = 0;
    int m_nPittureAltre = 0;
    bool m_bAttiva = false;
};
