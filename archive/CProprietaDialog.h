#pragma once

#include "UiService.h"

#include <QDialog>

// Shows the properties of the archive or of one entry; every field is read-only.
class CProprietaDialog : public QDialog, public platform::ModalDialog {
    Q_OBJECT
public:
    enum { IDD = 222 };

    // What the fields show, filled by the properties command.
    struct Valori {
        QString strNome;         // 1061
        QString strOriginale;    // 1060
        QString strCompressa;    // 1059
        QString strPercentuale;  // 1058
        QString strEtichetta;    // 1062
        QString strValore;       // 1057
    };

    // bFile chooses the title "Proprietà del File", otherwise "Proprietà dello Zip".
    CProprietaDialog(bool bFile, const Valori& valori, QWidget* pParent = nullptr);

    QString caption() const override;
    QString transcriptText() const override;
    int execInteractive() override;
    int applyAnswer(const platform::DialogAnswer& answer) override;

    const Valori& Campi() const { return m_valori; }

private:
    bool m_bFile;
    Valori m_valori;
};
