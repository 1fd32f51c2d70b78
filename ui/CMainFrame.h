#pragma once

#include <QMainWindow>

#include <memory>

class QMdiArea;

namespace platform {
class InstanceServer;
}

// The classic main window: one archive window per open archive inside a multiple-document
// area. It is also what another starting instance finds and hands its request to.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    enum { IDR_MAINFRAME = 128 };

    CMainFrame();
    ~CMainFrame() override;

    bool Crea();
    // Shows the window; with bRipristina it is restored from a minimized state.
    void Mostra(bool bRipristina);
    // Starts answering other instances on the socket.
    bool IniziaAscolto(const QString& strSocket);
    bool InAscolto() const;
    void PortaInPrimoPiano();

    bool ApriArchivio(const QString& strPercorso);
    void ApriStartPage();
    void AggiornaStartPage();
    void ChiudiFinestreArchivio();

    QMdiArea* AreaMdi() const { return m_pMdi; }

signals:
    // "NUOVA_ISTANZA" from another instance, with the length of its line.
    void nuovaIstanza(qint64 nLunghezza);

private:
    QMdiArea* m_pMdi = nullptr;
    std::unique_ptr<platform::InstanceServer> m_pServer;
};
