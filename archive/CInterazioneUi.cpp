/*
 * Asks the user the questions an operation raises, by a dialog or a prompt, and keeps the windows
 * painted while it runs. Avanzamento ignores its figures and only calls Ridisegna, so a derived
 * class has to override it to show them.
 */
#include "CInterazioneUi.h"

#include "CContestoApplicazione.h"
#include "CPassword.h"
#include "CSiNoTutti.h"
#include "FloppyDrive.h"
#include "StringTable.h"
#include "UiService.h"

#include <QCoreApplication>

namespace {

QString Stringa(int nNumero)
{
    return StringTable::kerbo().text(nNumero);
}

}  // namespace

int CInterazioneUi::ChiediSovrascrittura(const QString& strBersaglio)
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
    // Three codes have a fixed text that leaves the disk number out; with another code the number
    // follows the text.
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

void CInterazioneUi::Avanzamento(qint64, qint64)
{
    Ridisegna();
}

void CInterazioneUi::Ridisegna()
{
    // The excluded events stay queued and are delivered by a later pass.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
}

CInterazioneUi& CInterazioneUi::Predefinita()
{
    static CInterazioneUi interazione;
    return interazione;
}
