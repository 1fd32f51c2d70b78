#pragma once

#include "CContestoApplicazione.h"
#include "CListaFileAperti.h"
#include "COptions.h"
#include "CRecentFileList.h"
#include "IGestoreComandi.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class CAttendere;
class CKerboDoc;
class CMainFrame;

class CKerboWizard;

namespace platform {
class InstanceClient;
class ProfileStore;
}  // namespace platform

// The application: start-up, the choice between classic window, wizard and one-shot verb run,
// the single running instance, the verb command line and the end clean-up.
class CKerboApp : public QObject, public CContestoApplicazione, public IGestoreComandi {
    Q_OBJECT
public:
    // Show commands of the main window.
    enum class Mostra { Normale, Ripristina };

    // Verbs of the verb command line with the handler that runs them.
    struct Verbo {
        const char* nome;
        int nCampiMinimi;
        bool (CKerboApp::*gestore)(const QString& strRiga);
    };
    static const QList<Verbo>& Verbi();

    explicit CKerboApp(QStringList argomenti = {});
    ~CKerboApp() override;
    CKerboApp(const CKerboApp&) = delete;
    CKerboApp& operator=(const CKerboApp&) = delete;

    // The one application object of the process, while it lives.
    static CKerboApp* Istanza();

    // Exit status of a run that ends without the event loop: 0 done, 1 failed or cancelled,
    // 2 an unknown verb or too few fields.
    enum Uscita { UscitaRiuscita = 0, UscitaFallita = 1, UscitaRigaErrata = 2 };

    // True when the classic window's event loop is to run.
    bool InitInstance();
    int ExitInstance();
    // What the run ended with when InitInstance returned false.
    int CodiceUscita() const { return m_nUscita; }
    bool ElaboraRigaComando(bool& bAperto);

    static int ContaCampi(const QString& strRiga);
    static QString LeggiCampo(const QString& strRiga, int nCampo);

    void CercaIstanza();
    // True when no running instance exists (the caller handles the line itself).
    bool InoltraRiga(const QString& strRiga);
    // A request handed over by another instance, announced with its length in bytes.
    void RiceviNuovaIstanza(qint64 nLunghezza);

    // Opening an archive in the classic window; fails in wizard mode.
    virtual bool ApriArchivio(const QString& strPercorso);

    // Mode switches: the classic window's "Wizard" command, and the wizard's OK.
    void CambiaInWizard();
    void CambiaInClassico();

    // Recent files and open archives, as the archive operations reach them.
    void AggiungiFileRecente(const QString& strPercorso) override;
    void RimuoviPrimoFileRecente() override;
    QString FileRecente(int nIndice) const;
    IFinestraArchivio* FinestraAperta(const QString& strPercorso) const override;
    void AggiungiFileAperto(const QString& strPercorso, IFinestraArchivio* pFinestra) override;
    void RimuoviFileAperto(const QString& strPercorso) override;
    bool Classico() const override { return m_bClassico; }
    void MostraAttesa() override;
    void NascondiAttesa() override;
    void AzzeraProgresso() override;

    // The application's commands, last on the classic window's route.
    bool AggiornaComando(int nComando, CStatoComando& stato) override;
    bool EseguiComando(int nComando) override;
    // The recent file command: opens entry nIndice, which leaves the list when it fails.
    void ApriFileRecente(int nIndice);

    // The leading folders every file entry of the archive shares, joined by "\".
    static QString CartellaComune(const CKerboDoc& doc);

    // The floppy moves of the verbs and the wizard: the open document's archive onto floppies,
    // or from the floppy into a chosen folder. They ask and report everything themselves; true
    // when the archive was moved.
    virtual bool SpostaSuFloppy(CKerboDoc& doc);
    virtual bool SpostaSuDisco(CKerboDoc& doc);

    // State read by the rest of the program.
    bool m_bClassico = false;
    bool m_bMostraStartPage = false;
    bool m_bArchivioRigaComando = false;
    QString m_strArchivioRigaComando;
    QString m_strPercorsoProgramma;  // PathExe
    QString m_strCartellaProgramma;  // with its trailing "/"
    COptions m_opzioni;
    CListaFileAperti m_listaFileAperti;
    CRecentFileList m_fileRecenti{QStringLiteral("Recent File List"), 4};
    int m_nMsgNuovaIstanza = 0;
    int m_nMsgAggiornaStartPage = 0;
    int m_nMsgAggiornaSkinPath = 0;
    QString m_strFormatoShellIDList;
    IFinestraArchivio* m_pStartPage = nullptr;

    CMainFrame* MainFrame() const { return m_pMainFrame.get(); }
    bool IstanzaTrovata() const { return m_bIstanzaTrovata; }
    Mostra ComandoMostra() const { return m_nMostra; }
    const QString& RigaComando() const { return m_strRigaComando; }

protected:
    // Verb handlers, one per verb; each gets the whole line.
    virtual bool VerboEstrai(const QString& strRiga);
    virtual bool VerboEstraiPath(const QString& strRiga);
    virtual bool VerboSmartEstrai(const QString& strRiga);
    virtual bool VerboSmartEstraiPath(const QString& strRiga);
    virtual bool VerboEstraiScegli(const QString& strRiga);
    virtual bool VerboEstraiTutti(const QString& strRiga);
    virtual bool VerboArchivia(const QString& strRiga);
    virtual bool VerboArchiviaPath(const QString& strRiga);
    virtual bool VerboArchiviaPathInvia(const QString& strRiga);
    virtual bool VerboSposta2HD(const QString& strRiga);
    virtual bool VerboSposta2Floppy(const QString& strRiga);

    // The system sound that ends every verb run.
    virtual void SuonoVerbo();

private:
    // Opens (mode 0) or creates (mode 2) the verb's archive, with the retry question and the
    // failure message; the wait dialog goes when it fails.
    bool ApriPerVerbo(CKerboDoc& doc, const QString& strPercorso, int nModo);
    bool Archivia(const QString& strArchivio, const QString& strCartella, const QStringList& aElementi);
    bool AvvioClassico();
    bool AvvioWizard();
    bool VerboApri(const QString& strRiga);
    void LeggiCartelleRicordate();
    void ScriviCartelleRicordate();
    void SvuotaCartellaTemporanea();
    void PreparaCartellaTemporanea();
    // What runs that were killed left behind: scratch folders and copies of rewrites.
    void RimuoviAvanziDiInterruzioni() const;

    QStringList m_aArgomenti;
    QString m_strErroreBase;
    QString m_strRigaComando;
    bool m_bIstanzaTrovata = false;
    std::unique_ptr<platform::InstanceClient> m_pIstanza;
    std::unique_ptr<platform::ProfileStore> m_pProfilo;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    std::unique_ptr<CKerboWizard> m_pWizard;
    std::vector<std::unique_ptr<CAttendere>> m_aAttese;
    Mostra m_nMostra = Mostra::Normale;
    int m_nUscita = UscitaRiuscita;
};
