#pragma once

#include "UiService.h"

#include <QDialog>

class QLineEdit;

// Asks for the archive's new file name. An empty name is refused and the dialog stays; a name
// that does not end in ".zip" (in any case) gets it. The accepted name is written through the
// caller's pointer.
class CRinominaArchivio : public QDialog, public platform::ModalDialog {
    Q_OBJECT
public:
    enum { IDD = 146 };

    explicit CRinominaArchivio(QString* pNome, QWidget* pParent = nullptr);

    // The name as it is accepted: ".zip" appended unless it ends so already.
    static QString NomeConEstensione(const QString& strNome);

    QString caption() const override;
    QString transcriptText() const override;
    int execInteractive() override;
    int applyAnswer(const platform::DialogAnswer& answer) override;

    void accept() override;

private:
    // OK: true when the name was taken and the dialog closed.
    bool Conferma();

    QString* m_pNome;
    QLineEdit* m_pCampo = nullptr;
};
