#pragma once

#include "CHtmlCtrl.h"
#include "CPercorsoWizard.h"

#include <array>

class CWizardClass;

// The wizard's main pane: shows the task choice, the command-line page and the pages of the
// four tasks, and runs their "app:" links. It owns the four paths; at most one is current.
class CWHtmlCtrl : public CHtmlCtrl {
    Q_OBJECT
public:
    enum Compito { Estrai, Crea, Sposta, Aggiungi };

    explicit CWHtmlCtrl(QWidget* pParent = nullptr);

    void SetFolder(const QString& strCartella) { m_strCartella = strCartella; }
    QString Cartella() const { return m_strCartella; }
    // The archive the program was started with, which the shortcuts open; empty when none.
    void ImpostaArchivioRigaComando(const QString& strPercorso) { m_strArchivioRigaComando = strPercorso; }

    CPercorsoWizard& Percorso(Compito nCompito) { return m_aPercorsi[nCompito]; }
    // The current path, or none.
    CPercorsoWizard* PercorsoCorrente() const { return m_pCorrente; }

    // Shows a page file (again, when it is the one shown) and tells the UI service its title.
    void MostraPagina(const QString& strPercorso);

    // What a click on the link "app:" + strNome does.
    void OnAppLink(const QString& strNome) override;

private:
    void IniziaCompito(Compito nCompito);
    void Scorciatoia(Compito nCompito);
    void Fine();
    void Esegui(const QString& strLink, const CPercorsoWizard::Risoluzione& risoluzione);
    QString PaginaMostrata() const;

    QString m_strCartella;
    QString m_strArchivioRigaComando;
    std::array<CPercorsoWizard, 4> m_aPercorsi;
    CPercorsoWizard* m_pCorrente = nullptr;
};
