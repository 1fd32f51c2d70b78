#pragma once

#include "UiService.h"

#include <QDialog>

#include <memory>

class CTastiHtmlCtrl;
class CWHtmlCtrl;
class CWizardAggiungi;
class CWizardClass;
class CWizardCrea;
class CWizardEstrai;
class CWizardSposta;

// The wizard: one modal window of HTML pages from the page folder, a main pane for the task
// choice and the four tasks, a bottom bar with the window's commands. Its OK ("classico") asks
// for the classic window, its Cancel ("esci") ends the program.
class CKerboWizard : public QDialog, public platform::ModalDialog {
    Q_OBJECT
public:
    enum { IDD = 203, IDC_PANNELLO = 1043, IDC_BARRA = 1044 };
    // The HTML resources: a minimal task choice and a minimal bottom bar.
    enum { IDR_SCELTA = 168, IDR_BARRA = 205 };

    // strCartellaProgramma: the folder of the program (with or without its trailing "/").
    explicit CKerboWizard(const QString& strCartellaProgramma = {}, QWidget* pParent = nullptr);
    ~CKerboWizard() override;

    // The archive the program was started with: the window opens on "rigacomando.htm".
    void ImpostaArchivioRigaComando(const QString& strPercorso);
    // The window's start: the bar, the first page, the four paths. Once.
    void Avvia();
    // The bottom bar's commands: OK, Cancel, the About box (1041), the help (1042).
    void Comando(int nComando);
    // The page-style dialog; after its OK every page is read from the page folder again.
    void CambiaStile();

    static QByteArray RisorsaHtml(int nRisorsa);

    QString CartellaPagine() const { return m_strCartellaPagine; }
    CWHtmlCtrl* Pannello() const { return m_pPannello; }
    CTastiHtmlCtrl* Barra() const { return m_pBarra; }
    CWizardEstrai& Estrai() const { return *m_pEstrai; }
    CWizardCrea& Crea() const { return *m_pCrea; }
    CWizardSposta& Sposta() const { return *m_pSposta; }
    CWizardAggiungi& Aggiungi() const { return *m_pAggiungi; }

    QString caption() const override;
    QString transcriptText() const override;
    int execInteractive() override;
    int applyAnswer(const platform::DialogAnswer& answer) override;
    bool followsLinks() const override { return true; }
    void openForLinks() override;
    // Main pane first, then the bottom bar; a link on neither page does nothing.
    int followLink(const QString& strNome) override;

    void done(int nRisultato) override;

private:
    void CostruisciPercorsi();
    void ImpostaCartella(const QString& strCartella);
    void RiempiRigaComando();
    QList<CWizardClass*> Controller() const;

    QString m_strCartellaProgramma;
    QString m_strCartellaPagine;
    QString m_strArchivioRigaComando;
    bool m_bArchivioRigaComando = false;
    bool m_bAvviato = false;
    bool m_bFinito = false;
    std::unique_ptr<CWizardEstrai> m_pEstrai;
    std::unique_ptr<CWizardCrea> m_pCrea;
    std::unique_ptr<CWizardSposta> m_pSposta;
    std::unique_ptr<CWizardAggiungi> m_pAggiungi;
    CWHtmlCtrl* m_pPannello = nullptr;
    CTastiHtmlCtrl* m_pBarra = nullptr;
};
