#pragma once

#include "UiService.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The About box: the product's pictures, name and version, the maker's site, and the licence
// and acknowledgements pages.
class CAboutDlg : public QDialog, public platform::ModalDialog {
    Q_OBJECT
public:
    enum { IDD = 223, IDC_SITO = 1028, IDC_LICENZA = 1020, IDC_RINGRAZIAMENTI = 1022 };

    explicit CAboutDlg(const QString& strCartellaProgramma, QWidget* pParent = nullptr);

    static QString Versione() { return QStringLiteral("Kerbo Vela Edition Versione 1.03"); }

    QString caption() const override;
    QString transcriptText() const override;
    int execInteractive() override;
    int applyAnswer(const platform::DialogAnswer& answer) override;

    // The buttons "Licenza" and "Ringraziamenti": the pages dialog on that page.
    void OnLicenza();
    void OnRingraziamenti();

    QPushButton* PulsanteOk() const { return m_pOk; }
    QPushButton* PulsanteLicenza() const { return m_pLicenza; }
    QPushButton* PulsanteRingraziamenti() const { return m_pRingraziamenti; }
    QLabel* Sito() const { return m_pSito; }

private:
    void ApriPagine(const QString& strPagina);

    QString m_strCartellaProgramma;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pLicenza = nullptr;
    QPushButton* m_pRingraziamenti = nullptr;
    QLabel* m_pSito = nullptr;
};
