#pragma once

#include "CContestoApplicazione.h"
#include "CIntegrazioneShell.h"
#include "COperazioneEstrazione.h"
#include "COptions.h"
#include "CRecentFileList.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class CKerboDoc;

namespace platform {
class InstanceClient;
class ProfileStore;
}  // namespace platform

// The application without its windows: start-up and end, the single running instance, the verb
// command line and the handlers of the verbs that need no window of their own. A verb line of
// such a verb, run with nobody at a screen, is all it takes: the program then loads no window
// system. CKerboApp adds the classic window, the wizard and the verbs that ask through dialogs of
// their own; the start-up here calls it through AvvioClassico and AvvioWizard.
class CKerboAppSenzaFinestre : public CContestoApplicazione {
public:
    // Show commands of the main window.
    enum class Mostra { Normale, Ripristina };

    // Verbs of the verb command line with the handler that runs them; bSenzaFinestre: the handler
    // opens no dialog of its own (its questions go through the UI service and the documents'
    // front end), so it runs here; the others run only where the windows are (CKerboApp).
    struct Verbo {
        const char* nome;
        int nCampiMinimi;
        bool (CKerboAppSenzaFinestre::*gestore)(const QString& strRiga);
        bool bSenzaFinestre;
    };
    static const QList<Verbo>& Verbi();
    // The command line is a verb line that shows no window: a verb other than "Apri", and one
    // that runs here (an unknown verb too: it only plays the sound).
    static bool RigaSenzaFinestre(const QStringList& aArgomenti);

    explicit CKerboAppSenzaFinestre(QStringList argomenti = {});
    ~CKerboAppSenzaFinestre() override;
    CKerboAppSenzaFinestre(const CKerboAppSenzaFinestre&) = delete;
    CKerboAppSenzaFinestre& operator=(const CKerboAppSenzaFinestre&) = delete;

    // Exit status of a run that ends without the event loop: 0 done, 1 failed or cancelled,
    // 2 an unknown verb or too few fields.
    enum Uscita { UscitaRiuscita = 0, UscitaFallita = 1, UscitaRigaErrata = 2 };

    // True when the classic window's event loop is to run.
    bool InitInstance();
    virtual int ExitInstance();
    // What the run ended with when InitInstance returned false.
    int CodiceUscita() const { return m_nUscita; }
    bool ElaboraRigaComando(bool& bAperto);

    void CercaIstanza();
    // True when no running instance exists (the caller handles the line itself).
    bool InoltraRiga(const QString& strRiga);

    // Opening an archive in the classic window; fails in wizard mode and without windows.
    virtual bool ApriArchivio(const QString& strPercorso);

    // Recent files, as the archive operations reach them.
    void AggiungiFileRecente(const QString& strPercorso) override;
    void RimuoviPrimoFileRecente() override;
    QString FileRecente(int nIndice) const;
    bool Classico() const override { return m_bClassico; }

    // The leading folders every file entry of the archive shares, joined by "\".
    static QString CartellaComune(const CKerboDoc& doc);

    // The floppy moves of the verbs and the wizard: the open document's archive onto floppies,
    // or from the floppy into a chosen folder. They ask and report everything themselves; true
    // when the archive was moved. They need windows: here they fail.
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
    CRecentFileList m_fileRecenti{QStringLiteral("Recent File List"), 4};
    int m_nMsgNuovaIstanza = 0;
    int m_nMsgAggiornaStartPage = 0;
    int m_nMsgAggiornaSkinPath = 0;
    QString m_strFormatoShellIDList;

    bool IstanzaTrovata() const { return m_bIstanzaTrovata; }
    Mostra ComandoMostra() const { return m_nMostra; }
    const QString& RigaComando() const { return m_strRigaComando; }

protected:
    // Verb handlers, one per verb; each gets the whole line.
    virtual bool VerboEstrai(const QString& strRiga);
    virtual bool VerboEstraiPath(const QString& strRiga);
    virtual bool VerboSmartEstrai(const QString& strRiga);
    virtual bool VerboSmartEstraiPath(const QString& strRiga);
    // Asks for the destination in a dialog of its own: here it fails.
    virtual bool VerboEstraiScegli(const QString& strRiga);
    virtual bool VerboEstraiTutti(const QString& strRiga);
    virtual bool VerboArchivia(const QString& strRiga);
    virtual bool VerboArchiviaPath(const QString& strRiga);
    virtual bool VerboArchiviaPathInvia(const QString& strRiga);
    virtual bool VerboSposta2HD(const QString& strRiga);
    virtual bool VerboSposta2Floppy(const QString& strRiga);
    // Reports in a dialog of its own: here it fails.
    virtual bool VerboRipara(const QString& strRiga);

    // The system sound that ends every verb run.
    virtual void SuonoVerbo();

    // Step 11 of the start-up for what shows windows (the empty line, "Apri", a plain path):
    // the classic window or the wizard; false ends the program. Without windows a line can
    // only be handed over to a running instance.
    virtual bool AvvioClassico();
    virtual bool AvvioWizard();
    // How the every-start integration asks whether ".zip" is to be Kerbo's.
    virtual CIntegrazioneShell::DomandaAssociazione DomandaAssociazione() const;
    // The verb line of a one-shot run, with no window: false, the program ends.
    bool EseguiRigaVerbo();
    // The running instance found at start is let go.
    void LasciaIstanza();
    // The verb's extraction, which reports a failure.
    CEsitoOperazione EstraiPerVerbo(CKerboDoc& doc, COperazioneEstrazione::Richiesta richiesta);

private:
    bool Archivia(const QString& strArchivio, const QString& strCartella, const QStringList& aElementi);
    bool VerboApri(const QString& strRiga);
    // Steps 1 to 8 of the start-up: the settings read, the integration with the desktop done and
    // the running instance looked for; the settings of step 8 go to nClassico and nStartPage.
    void AvvioComune(std::int32_t& nClassico, std::int32_t& nStartPage);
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
    Mostra m_nMostra = Mostra::Normale;
    int m_nUscita = UscitaRiuscita;
};
