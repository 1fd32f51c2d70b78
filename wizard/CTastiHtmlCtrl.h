#pragma once

#include "CHtmlCtrl.h"

class CWHtmlCtrl;

// The wizard's bottom bar: its links are commands of the wizard window.
class CTastiHtmlCtrl : public CHtmlCtrl {
    Q_OBJECT
public:
    // The window's commands: OK ("classico"), Cancel ("esci"), the About box and the help.
    enum { ID_OK = 1, ID_ANNULLA = 2, ID_INFORMAZIONI = 1041, ID_GUIDA = 1042 };

    explicit CTastiHtmlCtrl(QWidget* pParent = nullptr);

    void ImpostaPannello(CWHtmlCtrl* pPannello) { m_pPannello = pPannello; }
    // Shows "barrabassa.htm" of the main pane's page folder.
    void MostraBarra();

    void OnAppLink(const QString& strNome) override;

signals:
    void comando(int nComando);
    // "skin": the page-style change; the bar is shown again after it in every case.
    void cambioStile();

private:
    CWHtmlCtrl* m_pPannello = nullptr;
};
