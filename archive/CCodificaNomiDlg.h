#pragma once

#include "NameEncoding.h"
#include "UiService.h"

#include <QDialog>

class QListWidget;

// "Codifica dei nomi": the code page in which the names of the open archive that do not say
// theirs are read, "Automatica" first (with the one it found). Without a person the answer
// "testo:CP866" chooses by the code page's name, "ok" keeps the choice shown.
class CCodificaNomiDlg : public QDialog, public platform::ModalDialog {
    Q_OBJECT
public:
    // attuale: the choice in force; rilevata: what the automatic reading uses now.
    CCodificaNomiDlg(zip::NameEncoding attuale, zip::NameEncoding rilevata, QWidget* pParent = nullptr);

    QString caption() const override;
    QString transcriptText() const override;
    int execInteractive() override;
    int applyAnswer(const platform::DialogAnswer& answer) override;

    zip::NameEncoding Scelta() const;

private:
    void Seleziona(zip::NameEncoding codifica);

    QListWidget* m_pElenco = nullptr;
};
