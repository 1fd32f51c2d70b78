#include "CAttendere.h"

#include "Testi.h"
#include "UiService.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The bar counts in thousandths: fine enough for a smooth bar, whatever the work's size.
constexpr int passiBarra = 1000;

}  // namespace

std::unique_ptr<CAttendere> CAttendere::Crea(QWidget* pParent)
{
    return std::make_unique<CAttendere>(pParent);
}

CAttendere::CAttendere(QWidget* pParent) : QDialog(pParent)
{
    setWindowTitle(QStringLiteral("Lumvane Kerbo : Lavori in Corso"));
    // Shown without waiting, yet the only window that takes input while the work runs.
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_pAnimazione = new QProgressBar(this);
    m_pAnimazione->setObjectName(QStringLiteral("1022"));
    m_pAnimazione->setTextVisible(false);
    m_pAnimazione->setRange(0, 1);

    m_pTesto = new QLabel(this);
    m_pTesto->setObjectName(QStringLiteral("1024"));
    m_pTesto->setAlignment(Qt::AlignCenter);

    m_pVoce = new QLabel(this);
    m_pVoce->setObjectName(QStringLiteral("1025"));
    m_pVoce->setAlignment(Qt::AlignCenter);
    m_pVoce->setTextFormat(Qt::PlainText);
    // A line kept for the entry's name, which comes only with the work.
    m_pVoce->setMinimumHeight(m_pVoce->fontMetrics().height());

    m_pAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    m_pAnnulla->setObjectName(QStringLiteral("2"));
    m_pAnnulla->setAutoDefault(false);
    connect(m_pAnnulla, &QPushButton::clicked, this, &CAttendere::Annulla);

    auto* pPulsanti = new QHBoxLayout;
    pPulsanti->addStretch();
    pPulsanti->addWidget(m_pAnnulla);
    pPulsanti->addStretch();

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pAnimazione);
    pLayout->addWidget(m_pTesto);
    pLayout->addWidget(m_pVoce);
    pLayout->addLayout(pPulsanti);
    // Wide enough for the whole caption beside the title bar's icon and buttons, and the text.
    const QFontMetrics metriche(QApplication::font("QMdiSubWindowTitleBar"));
    setMinimumWidth(std::max(metriche.horizontalAdvance(windowTitle()) + 140,
                             fontMetrics().horizontalAdvance(Stringa(Testo::Attendere)) + 40));
    // Its size does not change with the names it shows, and nobody resizes it: window managers
    // then draw no resize handle under its button.
    setFixedSize(minimumWidth(), sizeHint().height());
}

void CAttendere::Mostra()
{
    m_pTesto->setText(Stringa(Testo::Attendere));
    // A range of 0 to 0 makes the bar a busy indicator that runs until stopped.
    m_pAnimazione->setRange(0, 0);
    m_pFocoPrima = QApplication::focusWidget();
    show();
    raise();
    // The operation that follows does not return to the event loop: draw the dialog now, but
    // take no other instance's request in the middle of it.
    QApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
}

void CAttendere::Nascondi()
{
    m_pAnimazione->setRange(0, 1);
    hide();
    // The commands that follow go where the person was, not to the first pane of the window.
    if (m_pFocoPrima)
        m_pFocoPrima->setFocus(Qt::OtherFocusReason);
}

void CAttendere::MostraStato(const CStatoLavoro& stato)
{
    // The name goes in the middle: the beginning and the end of a path tell the most.
    const int nLarghezza = std::max(m_pVoce->width(), minimumWidth()) - 20;
    m_pVoce->setText(m_pVoce->fontMetrics().elidedText(stato.strVoce, Qt::ElideMiddle, nLarghezza));
    if (stato.nTotale <= 0) {
        m_pAnimazione->setRange(0, 0);
        return;
    }
    m_pAnimazione->setRange(0, passiBarra);
    m_pAnimazione->setValue(
        static_cast<int>(static_cast<double>(stato.nFatto) * passiBarra / static_cast<double>(stato.nTotale)));
}

bool CAttendere::Annullata()
{
    if (!m_bAnnullata && platform::UiService::current().cancelRequested(windowTitle(), Percentuale()))
        Annulla();
    return m_bAnnullata;
}

int CAttendere::Percentuale() const
{
    const int nMassimo = m_pAnimazione->maximum();
    return nMassimo > 0 ? m_pAnimazione->value() * 100 / nMassimo : 0;
}

void CAttendere::Annulla()
{
    if (m_bAnnullata)
        return;
    m_bAnnullata = true;
    m_pAnnulla->setEnabled(false);
    m_pTesto->setText(QStringLiteral("Annullamento in corso..."));
}

void CAttendere::reject()
{
    Annulla();
}

void CAttendere::closeEvent(QCloseEvent* pEvento)
{
    Annulla();
    pEvento->ignore();
}

QString CAttendere::Testo() const
{
    return m_pTesto->text();
}

QString CAttendere::Voce() const
{
    return m_pVoce->text();
}

bool CAttendere::AnimazioneAttiva() const
{
    return isVisible() && m_pAnimazione->minimum() == 0 && m_pAnimazione->maximum() == 0;
}
