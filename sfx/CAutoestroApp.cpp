/*
 * Runs the extraction dialog through the current UI service and turns its result into the exit
 * code, after installing the unattended service if the environment yields one.
 */
#include "CAutoestroApp.h"

#include "CAutoestroDlg.h"
#include "UiService.h"

#include <QDialog>
#include <QFileInfo>

#include <memory>

QString CAutoestroApp::PercorsoEseguibile()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

int CAutoestroApp::Esegui()
{
    const std::unique_ptr<platform::UnattendedUiService> pNonPresidiato(
        platform::UnattendedUiService::fromEnvironment());
    if (pNonPresidiato)
        platform::UiService::setCurrent(pNonPresidiato.get());

    int nEsito = QDialog::Rejected;
    {
        CAutoestroDlg dialogo(PercorsoEseguibile());
        nEsito = platform::UiService::current().runDialog(dialogo);
    }
    // The dialog is already destroyed; the raw pointer is withdrawn before pNonPresidiato frees
    // the service.
    platform::UiService::setCurrent(nullptr);
    return nEsito == QDialog::Accepted ? 0 : 1;
}
