#include "CInterazioneUi.h"

#include "CAttendere.h"
#include "CContestoApplicazione.h"
#include "CPassword.h"
#include "CSiNoTutti.h"
#include "FloppyDrive.h"
#include "StringTable.h"
#include "UiService.h"

#include <QApplication>

namespace {

QString Stringa(int nNumero)
{
    return StringTable::kerbo().text(nNumero);
}

}  // namespace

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

bool CInterazioneUi::CambioDisco(int nDisco, int nCodice)
{
    QString strTesto;
    switch (nCodice) {
    case -2:
        strTesto = Stringa(61303);
        break;
    case -3:
        strTesto = Stringa(61305);
        break;
    case -4:
        strTesto = Stringa(61306);
        break;
    default:
        strTesto = Stringa(61272) + QString::number(nDisco);
        break;
    }
    return platform::UiService::current().diskChangePrompt(CContestoApplicazione::Didascalia(), strTesto,
                                                           platform::FloppyDrive::current().imageInserter());
}

void CInterazioneUi::IniziaAttesa()
{
    if (m_nAttese++ > 0)
        return;
    m_pAttesa = CAttendere::Crea(m_pFinestra ? m_pFinestra.data() : QApplication::activeWindow());
    m_pAttesa->Mostra();
}

void CInterazioneUi::FineAttesa()
{
    if (m_nAttese == 0 || --m_nAttese > 0)
        return;
    m_pAttesa->Nascondi();
    m_pAttesa.reset();
}

void CInterazioneUi::Avanzamento(const CStatoLavoro& stato)
{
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
