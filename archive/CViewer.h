#pragma once

#include "CFormatoCarattere.h"
#include "UiService.h"

#include <QDialog>

class QTextEdit;

// The built-in viewer: shows a file as plain text in the font the user chose last time.
// "Esci" remembers the font; "Font" changes it, and Escape acts as "Font" (the dialog has no
// close box); "Copia" copies the whole text to the clipboard.
class CViewer : public QDialog, public platform::ModalDialog {
    Q_OBJECT
public:
    enum { IDD = 171 };

    // strPercorso: the file shown; strNome: the name displayed for it.
    CViewer(const QString& strPercorso, const QString& strNome, QWidget* pParent = nullptr);

    // What the viewer shows, and in which format.
    QString Testo() const;
    CFormatoCarattere Formato() const;

    QString caption() const override;
    QString transcriptText() const override;
    int execInteractive() override;
    // "ok" presses "Esci"; closing (Escape) presses "Font", whose dialog takes the next answer,
    // and the viewer waits for the answer after it. When the font dialog is closed as well,
    // nobody is there: the viewer closes without remembering a font.
    int applyAnswer(const platform::DialogAnswer& answer) override;

    void reject() override;

    void Esci();
    // True when a font was chosen.
    bool Font();
    void Copia();

private:
    void Carica();
    void ApplicaFormato(const CFormatoCarattere& formato);

    QString m_strPercorso;
    QString m_strNome;
    QTextEdit* m_pTesto = nullptr;
    std::int32_t m_nOffset = 0;
    QColor m_colore;  // invalid: the default colour
};
