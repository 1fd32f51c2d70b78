/*
 * Answers an operation's questions by passing them to the current UI service or to windowless
 * dialog classes. Progress and cancellation are kept between IniziaAttesa and FineAttesa, which
 * must be paired.
 */
#include "CInterazioneSenzaFinestre.h"

#include "CAttesa.h"
#include "CContestoApplicazione.h"
#include "CPasswordSenzaFinestra.h"
#include "CSiNoTuttiSenzaFinestra.h"
#include "FloppyDrive.h"
#include "Testi.h"
#include "UiService.h"

Sovrascrittura CInterazioneSenzaFinestre::ChiediSovrascrittura(const QString& strBersaglio)
{
    return CSiNoTuttiSenzaFinestra::ChiediSovrascrittura(strBersaglio);
}

bool CInterazioneSenzaFinestre::ChiediPassword(QString& strPassword)
{
    CPasswordSenzaFinestra domanda(&strPassword);
    return platform::UiService::current().runDialog(domanda) == platform::DialogAccepted;
}

bool CInterazioneSenzaFinestre::CambioDisco(int nDisco, zip::DiskRequest richiesta)
{
    QString strTesto;
    switch (richiesta) {
    case zip::DiskRequest::fileExists:
        strTesto = Stringa(Testo::FileSulDischetto);
        break;
    case zip::DiskRequest::writeProtected:
        strTesto = Stringa(Testo::FloppyProtetto);
        break;
    case zip::DiskRequest::cannotCreate:
        strTesto = Stringa(Testo::FileFloppyNonCreato);
        break;
    // Any other request asks for a disk by number, appended to the text.
    default:
        strTesto = Stringa(Testo::InserireDisco) + QString::number(nDisco);
        break;
    }
    return platform::UiService::current().diskChangePrompt(CContestoApplicazione::Didascalia(), strTesto,
                                                           platform::FloppyDrive::current().imageInserter());
}

void CInterazioneSenzaFinestre::IniziaAttesa()
{
    // Waits nest: only the outermost one, finding the count at 0, resets the progress and the
    // cancellation; an inner one keeps both.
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
    // A cancellation is latched: once given, the service is not asked again until a new outermost
    // wait begins. Outside a wait the answer is false, even if the flag is still set.
    if (AttesaInCorso() && !m_bAnnullata &&
        platform::UiService::current().cancelRequested(CAttesa::Didascalia(), m_stato.Percentuale()))
        m_bAnnullata = true;
    return AttesaInCorso() && m_bAnnullata;
}

CInterazioneSenzaFinestre& CInterazioneSenzaFinestre::Predefinita()
{
    // Created on first use and shared by all callers, along with its wait count and cancellation.
    static CInterazioneSenzaFinestre interazione;
    return interazione;
}
