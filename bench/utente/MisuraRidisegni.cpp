/*
 * Measures paint gaps with an application-wide event filter that timestamps the target's paints
 * and a timer that keeps requesting them. Both read the clock started by Inizia, which therefore
 * has to come before Termina. Termina pumps events itself to catch a closing paint, then removes
 * the filter.
 */
#include "MisuraRidisegni.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

#include <algorithm>

MisuraRidisegni::MisuraRidisegni(QWidget* pBersaglio) : m_pBersaglio(pBersaglio)
{
    m_timer.setInterval(10);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &MisuraRidisegni::Scatto);
}

void MisuraRidisegni::Inizia()
{
    m_orologio.start();
    // Zero is the clock's start, so the wait for the first paint also counts as a pause.
    m_nUltimaPittura = m_nUltimoScatto = 0;
    m_nPausaPittura = m_nPausaTimer = 0;
    m_nPitture = m_nPittureAltre = 0;
    m_bAttiva = true;
    qApp->installEventFilter(this);
    m_timer.start();
}

void MisuraRidisegni::Termina()
{
    // The stretch from the last paint to the first one after the end counts too.
    const int nPrima = m_nPitture;
    // The 5 s limit ends the loop when the target never paints, such as while it is hidden.
    QElapsedTimer limite;
    limite.start();
    while (m_nPitture == nPrima && limite.elapsed() < 5000) {
        m_pBersaglio->update(0, 0, 1, 1);
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // This last call records the timer interval still open.
    Scatto();
    m_timer.stop();
    qApp->removeEventFilter(this);
    m_bAttiva = false;
}

void MisuraRidisegni::Scatto()
{
    const qint64 nOra = m_orologio.nsecsElapsed();
    m_nPausaTimer = std::max(m_nPausaTimer, nOra - m_nUltimoScatto);
    m_nUltimoScatto = nOra;
    m_pBersaglio->update(0, 0, 1, 1);
}

bool MisuraRidisegni::eventFilter(QObject* pOggetto, QEvent* pEvento)
{
    if (m_bAttiva && pEvento->type() == QEvent::Paint && pOggetto->isWidgetType()) {
        auto* pWidget = static_cast<QWidget*>(pOggetto);
        if (pWidget == m_pBersaglio) {
            const qint64 nOra = m_orologio.nsecsElapsed();
            m_nPausaPittura = std::max(m_nPausaPittura, nOra - m_nUltimaPittura);
            m_nUltimaPittura = nOra;
            ++m_nPitture;
        } else if (pWidget->window() != m_pBersaglio->window()) {
            ++m_nPittureAltre;
        }
    }
    return QObject::eventFilter(pOggetto, pEvento);
}
