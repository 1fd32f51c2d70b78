#pragma once

#include "CKerboAppSenzaFinestre.h"
#include "CListaFileAperti.h"
#include "IGestoreComandi.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class CKerboDoc;
class CMainFrame;

class CKerboWizard;

// The application: start-up, the choice between classic window, wizard and one-shot verb run,
// the single running instance, the verb command line and the end clean-up. What needs no window
// is CKerboAppSenzaFinestre's; here are the windows, their commands, and the verbs that ask
// through dialogs of their own.
class CKerboApp : public QObject, public CKerboAppSenzaFinestre, public IGestoreComandi {
    Q_OBJECT
public:
    explicit CKerboApp(QStringList argomenti = {});
    ~CKerboApp() override;
    CKerboApp(const CKerboApp&) = delete;
    CKerboApp& operator=(const CKerboApp&) = delete;

    // The one application object of the process, while it lives.
    static CKerboApp* Istanza();

    int ExitInstance() override;

    // A request handed over by another instance, announced with its length in bytes.
    void RiceviNuovaIstanza(qint64 nLunghezza);

    // Opening an archive in the classic window; fails in wizard mode.
    bool ApriArchivio(const QString& strPercorso) override;

    // Mode switches: the classic window's "Wizard" command, and the wizard's OK.
    void CambiaInWizard();
    void CambiaInClassico();

    // Recent files and open archives, as the archive operations reach them.
    void AggiungiFileRecente(const QString& strPercorso) override;
    void RimuoviPrimoFileRecente() override;
    IFinestraArchivio* FinestraAperta(const QString& strPercorso) const override;
    void AggiungiFileAperto(const QString& strPercorso, IFinestraArchivio* pFinestra) override;
    void RimuoviFileAperto(const QString& strPercorso) override;
    void AzzeraProgresso() override;

    // The application's commands, last on the classic window's route.
    bool AggiornaComando(int nComando, CStatoComando& stato) override;
    bool EseguiComando(int nComando) override;
    // The recent file command: opens entry nIndice, which leaves the list when it fails.
    void ApriFileRecente(int nIndice);

    bool SpostaSuFloppy(CKerboDoc& doc) override;
    bool SpostaSuDisco(CKerboDoc& doc) override;

    CListaFileAperti m_listaFileAperti;
    IFinestraArchivio* m_pStartPage = nullptr;

    CMainFrame* MainFrame() const { return m_pMainFrame.get(); }

protected:
    bool VerboEstraiScegli(const QString& strRiga) override;
    bool VerboRipara(const QString& strRiga) override;
    bool AvvioClassico() override;
    bool AvvioWizard() override;
    CIntegrazioneShell::DomandaAssociazione DomandaAssociazione() const override;

private:
    std::unique_ptr<CMainFrame> m_pMainFrame;
    std::unique_ptr<CKerboWizard> m_pWizard;
};
