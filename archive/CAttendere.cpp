#include "CAttendere.h"

#include "StringTable.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

std::unique_ptr<CAttendere> CAttendere::Crea(QWidget* pParent)
{
    return std::make_unique<CAttendere>(pParent);
}

CAttendere::CAttendere(QWidget* pParent) : QDialog(pParent)
{
    setWindowTitle(QStringLiteral("Lumvane Kerbo : Lavori in Corso"));
    setModal(false);
    // The operation runs on this thread: nothing here may be closed by the person meanwhile.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint &
                   ~Qt::WindowContextHelpButtonHint);

    m_pAnimazione = new QProgressBar(this);
    m_pAnimazione->setObjectName(QStringLiteral("1022"));
    m_pAnimazione->setTextVisible(false);
    m_pAnimazione->setRange(0, 1);

    m_pTesto = new QLabel(this);
    m_pTesto->setObjectName(QStringLiteral("1024"));
    m_pTesto->setAlignment(Qt::AlignCenter);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pAnimazione);
    pLayout->addWidget(m_pTesto);
    // Wide enough for the whole caption beside the title bar's icon and buttons, and the text.
    const QFontMetrics metriche(QApplication::font("QMdiSubWindowTitleBar"));
    setMinimumWidth(std::max(metriche.horizontalAdvance(windowTitle()) + 140,
                             fontMetrics().horizontalAdvance(StringTable::kerbo().text(61263)) + 40));
}

void CAttendere::Mostra()
{
    m_pTesto->setText(StringTable::kerbo().text(61263));
    // A range of 0 to 0 makes the bar a busy indicator that runs until stopped.
    m_pAnimazione->setRange(0, 0);
    show();
    raise();
    // The operation that follows does not return to the event loop: draw the dialog now, but
    // take neither input nor another instance's request in the middle of it.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
}

void CAttendere::Nascondi()
{
    m_pAnimazione->setRange(0, 1);
    hide();
}

QString CAttendere::Testo() const
{
    return m_pTesto->text();
}

bool CAttendere::AnimazioneAttiva() const
{
    return isVisible() && m_pAnimazione->minimum() == 0 && m_pAnimazione->maximum() == 0;
}
