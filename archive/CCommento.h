#pragma once

#include "UiService.h"

#include <QDialog>

class QTextEdit;

// Edits the archive comment or one entry's comment, starting from strTesto; "Salva" accepts the
// dialog with the text written.
class CCommento : public QDialog, public platform::ModalDialog {
    Q_OBJECT
public:
    enum { IDD = 164 };

    CCommento(const QString& strSoggetto, const QString& strTesto, QWidget* pParent = nullptr);

    QString caption() const override;
    QString transcriptText() const override;
    int execInteractive() override;
    int applyAnswer(const platform::DialogAnswer& answer) override;

    QString Testo() const;

private:
    void Salva();
    void Guida();

    QString m_strSoggetto;
    QTextEdit* m_pTesto = nullptr;
};
