#pragma once

#include "UiService.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QRadioButton;

// Asks where to extract: a destination field, the recent extraction folders and a folder
// browser. The chosen destination is written through the caller's pointer, whose value is
// also where the field starts. Over an archive window it also says what will be extracted,
// "Tutti i file" or "File selezionati", the selection chosen when there is one.
class CEstrai : public QDialog, public platform::ModalDialog {
    Q_OBJECT
public:
    enum { IDD = 192 };

    // What the dialog offers to extract: the whole archive only (a verb line), or the choice,
    // with this many rows selected (none: only "Tutti i file" can be chosen).
    enum { SoloTutti = -1 };

    CEstrai(QString* pDestinazione, const QStringList& aRecenti, QWidget* pParent = nullptr);
    CEstrai(QString* pDestinazione, const QStringList& aRecenti, int nSelezionati, QWidget* pParent = nullptr);

    QString caption() const override;
    // The destination field, then the recent folders as the list shows them, one a line; with
    // the choice, last the one made ("Tutti i file" or "File selezionati").
    QString transcriptText() const override;
    int execInteractive() override;
    // "percorso:" types the folder into the field and presses "Estrai "; "ok" presses it as is.
    // " casella:1" chooses "File selezionati" (when rows are selected), " casella:0" "Tutti i file".
    int applyAnswer(const platform::DialogAnswer& answer) override;

    void accept() override;

    // The buttons and the list, as a person uses them.
    void OnSfoglia();
    void OnGuida();
    void OnDoppioClic(QListWidgetItem* pVoce);

    QString Destinazione() const;
    QStringList CartelleElencate() const;
    // True when "File selezionati" is chosen.
    bool SoloSelezionati() const;
    void ScegliSelezionati(bool bSelezionati);

private:
    // "Estrai ": true when the destination was taken and the dialog closed.
    bool Conferma();

    QString* m_pDestinazione;
    QLineEdit* m_pDestinazioneCampo = nullptr;
    QListWidget* m_pRecenti = nullptr;
    QRadioButton* m_pTutti = nullptr;
    QRadioButton* m_pSelezionati = nullptr;
};
