#include "CInterazioneUi.h"

#include "CAttendere.h"
#include "CPassword.h"
#include "CSiNoTutti.h"
#include "UiService.h"

#include <QApplication>

CInterazioneUi::CInterazioneUi(QWidget* pFinestra) : m_pFinestra(pFinestra) {}

CInterazioneUi::~CInterazioneUi() = default;

Sovrascrittura CInterazioneUi::ChiediSovrascrittura(const QString& strBersaglio)
{
    return CSiNoTutti::ChiediSovrascrittura(strBersaglio);
}

bool CInterazioneUi::ChiediPassword(QString& strPassword)
{
    CPassword dialogo(&strPassword);
    return platform::UiService::current().runDialog(dialogo) == QDialog::Accepted;
}

void CInterazioneUi::IniziaAttesa()
{
    const bool bPrima = !AttesaInCorso();
    CInterazioneSenzaFinestre::IniziaAttesa();
    if (!bPrima)
        return;
    m_pAttesa = CAttendere::Crea(m_pFinestra ? m_pFinestra.data() : QApplication::activeWindow());
    m_pAttesa->Mostra();
}

void CInterazioneUi::FineAttesa()
{
    CInterazioneSenzaFinestre::FineAttesa();
    if (AttesaInCorso() || !m_pAttesa)
        return;
    m_pAttesa->Nascondi();
    m_pAttesa.reset();
}

void CInterazioneUi::Avanzamento(const CStatoLavoro& stato)
{
    CInterazioneSenzaFinestre::Avanzamento(stato);
    if (m_pAttesa)
        m_pAttesa->MostraStato(stato);
    Ridisegna();
}

bool CInterazioneUi::Annullata()
{
    return m_pAttesa && m_pAttesa->Annullata();
}

void CInterazioneUi::Ridisegna()
{
    QEventLoop::ProcessEventsFlags eventi = QEventLoop::ExcludeSocketNotifiers;
    if (!m_pAttesa)
        eventi |= QEventLoop::ExcludeUserInputEvents;
    QCoreApplication::processEvents(eventi);
}

CInterazioneUi& CInterazioneUi::Predefinita()
{
    static CInterazioneUi interazione;
    return interazione;
}
