#pragma once

#include "wizardPage.h"

#include <QList>
#include <QString>

class CWizardClass;

// One task's path: its pages in order, the page folder their addresses start with, the
// current page (-1 when none) and the task's controller, which prepares each page before it
// is shown and handles the pages' own links.
class CPercorsoWizard {
public:
    // What a link asks the main pane to do.
    enum Azione { Nessuna, Naviga, Chiama };
    struct Risoluzione {
        Azione nAzione = Nessuna;
        QString strUrl;
        wizardLink::GestoreLink gestore;
    };

    CPercorsoWizard() = default;
    CPercorsoWizard(const QString& strCartella, CWizardClass* pController);

    void SetFolder(const QString& strCartella) { m_strCartella = strCartella; }
    QString Cartella() const { return m_strCartella; }
    void SetController(CWizardClass* pController) { m_pController = pController; }
    CWizardClass* Controller() const { return m_pController; }

    // Appends a page; nIndice must be the number of pages so far. nIndice + 1, or -1.
    int AddPage(int nIndice, const QString& strNome, const QString& strIndietro, const QString& strAvanti);
    // Links of the page nPagina; false when it does not exist or has ten links already.
    bool AddLinkToPage(int nPagina, const QString& strLink, const QString& strPagina);
    bool AddLinkToIndex(int nPagina, const QString& strLink, int nIndice);
    bool AddLinkHandler(int nPagina, const QString& strLink, wizardLink::GestoreLink gestore);

    // What the link strLink of the current page does; false when there is no current page or a
    // link of the page cannot be resolved.
    bool ResolveLink(const QString& strLink, Risoluzione& risoluzione) const;
    // Makes the page at this address current when the controller's PreparePage accepts it.
    bool GoToUrl(const QString& strUrl);
    // Makes the page with this index current without preparing it.
    bool GoToIndex(int nIndice);
    QString GetPageName(int nIndice) const;
    void Finish();

    int PaginaCorrente() const { return m_nCorrente; }
    int NumeroPagine() const { return static_cast<int>(m_aPagine.size()); }

    // The handler of the pages' own links: the controller's OnLink.
    static bool ChiamaController(CWizardClass& controller, const QString& strLink);

private:
    bool AggiungiLink(int nPagina, wizardLink link);
    const wizardPage* Pagina(int nIndice) const;

    QList<wizardPage> m_aPagine;
    QString m_strCartella;
    int m_nCorrente = -1;
    CWizardClass* m_pController = nullptr;
};
