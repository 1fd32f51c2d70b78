/*
 * Puts an operation's questions, wait dialog and progress before a person. Questions return the
 * answer of the UI service or its dialogs. The wait calls nest on a count that decides when the
 * one dialog is made and dropped. Avanzamento feeds that dialog and processes events, so an
 * operation must keep reporting for input to reach it.
 */
#include "CInterazioneUi.h"

#include "CAttendere.h"
#include "CContestoApplicazione.h"
#include "CPassword.h"
#include "CSiNoTutti.h"
#include "FloppyDrive.h"
#include "Testi.h"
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

bool CInterazioneUi::CambioDisco(int nDisco, zip::DiskRequest richiesta)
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
    default:
        strTesto = Stringa(Testo::InserireDisco) + QString::number(nDisco);
        break;
    }
    return platform::UiService::current().diskChangePrompt(CContestoApplicazione::Didascalia(), strTesto,
                                                           platform::FloppyDrive::current().imageInserter());
}

void CInterazioneUi::IniziaAttesa()
{
    // The count rises even when the dialog exists, so each start needs its own end: after two
    // starts, the first FineAttesa takes 2 to 1 and the dialog stays, the second reaches 0 and
    // removes it.
    if (m_nAttese++ > 0)
        return;
    m_pAttesa = CAttendere::Crea(m_pFinestra ? m_pFinestra.data() : QApplication::activeWindow());
    m_pAttesa->Mostra();
}

void CInterazioneUi::FineAttesa()
{
    // Testing for zero first keeps an end without a start from driving the count negative.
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
    // Without the dialog, clicks and keys stay queued in Qt until events are processed without
    // this flag.
    if (!m_pAttesa)
        eventi |= QEventLoop::ExcludeUserInputEvents;
    QCoreApplication::processEvents(eventi);
}

CInterazioneUi& CInterazioneUi::Predefinita()
{
    static CInterazioneUi interazione;
    return interazione;
}
