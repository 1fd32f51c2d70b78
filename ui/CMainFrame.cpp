#include "CMainFrame.h"

#include "InstanceChannel.h"
#include "StringTable.h"

#include <QMdiArea>
#include <QMdiSubWindow>

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;

bool CMainFrame::Crea()
{
    setWindowTitle(StringTable::kerbo().text(IDR_MAINFRAME));
    m_pMdi = new QMdiArea(this);
    setCentralWidget(m_pMdi);
    resize(800, 600);
    return true;
}

void CMainFrame::Mostra(bool bRipristina)
{
    if (bRipristina)
        showNormal();
    else
        show();
}

bool CMainFrame::IniziaAscolto(const QString& strSocket)
{
    m_pServer = std::make_unique<platform::InstanceServer>([this] { return windowTitle(); });
    connect(m_pServer.get(), &platform::InstanceServer::newInstance, this, &CMainFrame::nuovaIstanza);
    if (m_pServer->listen(strSocket))
        return true;
    m_pServer.reset();
    return false;
}

bool CMainFrame::InAscolto() const
{
    return m_pServer && m_pServer->isListening();
}

void CMainFrame::PortaInPrimoPiano()
{
    showNormal();
    raise();
    activateWindow();
}

bool CMainFrame::ApriArchivio(const QString&)
{
    // Archive windows arrive with the archive document.
    return false;
}

void CMainFrame::ApriStartPage() {}

void CMainFrame::AggiornaStartPage() {}

void CMainFrame::ChiudiFinestreArchivio()
{
    if (m_pMdi)
        m_pMdi->closeAllSubWindows();
}
