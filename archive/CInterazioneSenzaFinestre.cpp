#include "CInterazioneSenzaFinestre.h"

#include "CAttesa.h"
#include "CContestoApplicazione.h"
#include "CPasswordSenzaFinestra.h"
#include "CSiNoTuttiSenzaFinestra.h"
#include "FloppyDrive.h"
#include "StringTable.h"
#include "UiService.h"

namespace {

QString Stringa(int nNumero)
{
    return StringTable::kerbo().text(nNumero);
}

}  // namespace

Sovrascrittura CInterazioneSenzaFinestre::ChiediSovrascrittura(const QString& strBersaglio)
{
    return CSiNoTuttiSenzaFinestra::ChiediSovrascrittura(strBersaglio);
}

bool CInterazioneSenzaFinestre::ChiediPassword(QString& strPassword)
{
    CPasswordSenzaFinestra domanda(&strPassword);
    return platform::UiService::current().runDialog(domanda) == platform::DialogAccepted;
}

bool CInterazioneSenzaFinestre::CambioDisco(int nDisco, int nCodice)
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

void CInterazioneSenzaFinestre::IniziaAttesa()
{
    if (m_nAttese++ > 0)
        return;
    m_stato = CStatoLavoro();
    m_bAnnullata = false;
}

void CInterazioneSenzaFinestre::FineAttesa()
{
    if (m_nAttese > 0)
        --m_nAttese;
}

void CInterazioneSenzaFinestre::Avanzamento(const CStatoLavoro& stato)
{
    m_stato = stato;
}

bool CInterazioneSenzaFinestre::Annullata()
{
    if (AttesaInCorso() && !m_bAnnullata &&
        platform::UiService::current().cancelRequested(CAttesa::Didascalia(), m_stato.Percentuale()))
        m_bAnnullata = true;
    return AttesaInCorso() && m_bAnnullata;
}

CInterazioneSenzaFinestre& CInterazioneSenzaFinestre::Predefinita()
{
    static CInterazioneSenzaFinestre interazione;
    return interazione;
}
