#pragma once

#include "UiService.h"

#include <QDialog>

class CKerboDoc;
class QTextEdit;

// Edits the archive comment (index -1) or one entry's comment; "Salva" writes it to the archive.
class CCommento : public QDialog, public platform::ModalDialog {
    Q_OBJECT
public:
    enum { IDD = 164 };

    CCommento(const QString& strSoggetto, int nIndice, CKerboDoc* pDoc, QWidget* pParent = nullptr);

    QString caption() const override;
    QString transcriptText() const override;
    int execInteractive() override;
    int applyAnswer(const platform::DialogAnswer& answer) override;

    QString Testo() const;

private:
    void Salva();
    void Guida();

    QString m_strSoggetto;
    int m_nIndice;
    CKerboDoc* m_pDoc;
    QTextEdit* m_pTesto = nullptr;
};
