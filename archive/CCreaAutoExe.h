#pragma once

#include "UiService.h"

#include <QDialog>

class QLineEdit;

// Asks for the self-extracting file's name and the folder it will suggest. "Crea" asks before
// replacing an existing file; the two values are written through the caller's pointers, whose
// values are also where the fields start.
class CCreaAutoExe : public QDialog, public platform::ModalDialog {
    Q_OBJECT
public:
    enum { IDD = 202 };

    CCreaAutoExe(QString* pNomeFile, QString* pCartella, QWidget* pParent = nullptr);

    QString caption() const override;
    // The file name field, then the folder field, one a line.
    QString transcriptText() const override;
    int execInteractive() override;
    // "percorso:FILE" or "percorso:FILE|FOLDER" types into the fields and presses "Crea", "ok"
    // presses it as is; the dialog takes the next answer while it stays open. Anything else
    // presses "Annulla".
    int applyAnswer(const platform::DialogAnswer& answer) override;

    // "Crea", the default button.
    void accept() override;

    void OnSfoglia();
    void OnGuida();

    QString NomeFile() const;
    QString Cartella() const;

    // A chosen folder as the stub will suggest it: with its trailing "/".
    static QString CartellaConSeparatore(const QString& strCartella);

private:
    bool Conferma();

    QString* m_pNomeFile;
    QString* m_pCartella;
    QLineEdit* m_pNomeFileCampo = nullptr;
    QLineEdit* m_pCartellaCampo = nullptr;
};
