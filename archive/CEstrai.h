#pragma once

#include "UiService.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QListWidgetItem;

// Asks where to extract: a destination field, the recent extraction folders and a folder
// browser. The chosen destination is written through the caller's pointer, whose value is
// also where the field starts.
class CEstrai : public QDialog, public platform::ModalDialog {
    Q_OBJECT
public:
    enum { IDD = 192 };

    CEstrai(QString* pDestinazione, const QStringList& aRecenti, QWidget* pParent = nullptr);

    QString caption() const override;
    // The destination field, then the recent folders as the list shows them, one a line.
    QString transcriptText() const override;
    int execInteractive() override;
    // "percorso:" types the folder into the field and presses "Estrai "; "ok" presses it as is.
    int applyAnswer(const platform::DialogAnswer& answer) override;

    void accept() override;

    // The buttons and the list, as a person uses them.
    void OnSfoglia();
    void OnGuida();
    void OnDoppioClic(QListWidgetItem* pVoce);

    QString Destinazione() const;
    QStringList CartelleElencate() const;

private:
    // "Estrai ": true when the destination was taken and the dialog closed.
    bool Conferma();

    QString* m_pDestinazione;
    QLineEdit* m_pDestinazioneCampo = nullptr;
    QListWidget* m_pRecenti = nullptr;
};
