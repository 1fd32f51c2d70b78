#pragma once

#include "UiService.h"

#include <QDialog>

class CHtmlCtrl;

// The licence and acknowledgements pages: a main pane on the chosen page and a bottom bar
// ("tastiabout.htm") whose links switch between the two pages or close the dialog.
class CTestiHtml : public QDialog, public platform::ModalDialog {
    Q_OBJECT
public:
    enum { IDD = 204, IDC_PANNELLO = 1043, IDC_BARRA = 1044 };
    // The bottom bar's commands.
    enum { ID_LICENZA = 1977, ID_RINGRAZIAMENTI = 1979, ID_ANNULLA = 2 };

    // strPagina: "licenza.htm" or "ringraziamenti.htm".
    CTestiHtml(const QString& strCartellaProgramma, const QString& strPagina, QWidget* pParent = nullptr);

    QString caption() const override;
    QString transcriptText() const override;
    int execInteractive() override;
    int applyAnswer(const platform::DialogAnswer& answer) override;

    // The commands of the bottom bar: 1977, 1979 and Cancel (2).
    void Comando(int nComando);

    // Dialog units of this layout in pixels, at the dialog's font (but never smaller than MS Sans
    // Serif 8 makes them: the pages inside keep their own font sizes); the wizard has the same.
    static QRect Rettangolo(const QWidget& dialogo, int x, int y, int cx, int cy);

    CHtmlCtrl* Pannello() const { return m_pPannello; }
    CHtmlCtrl* Barra() const { return m_pBarra; }
    QString CartellaPagine() const { return m_strCartellaPagine; }

private:
    void LinkBarra(const QString& strNome);

    QString m_strCartellaPagine;
    QString m_strPagina;
    CHtmlCtrl* m_pPannello = nullptr;
    CHtmlCtrl* m_pBarra = nullptr;
};
