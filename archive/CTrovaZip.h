#pragma once

#include "UiService.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class CKerboDoc;
class IVistaLista;
class QLineEdit;
class QListWidget;
class QPushButton;

// Finds entries by their stored names and lets the user test, view or delete the entries found
// without leaving the dialog. Plain text searches for a part of the name; text holding a "*"
// must match the whole name unless the "*" comes first.
class CTrovaZip : public QDialog, public platform::ModalDialog {
    Q_OBJECT
public:
    enum { IDD = 147 };

    explicit CTrovaZip(CKerboDoc* pDoc, QWidget* pParent = nullptr);

    // The find command: runs the dialog and, when it deleted entries, recomputes the totals and
    // rebuilds the list so that no row keeps an index that has moved.
    static void Esegui(CKerboDoc& doc, IVistaLista& vista);

    void ImpostaTesto(const QString& strTesto);
    // The buttons of the dialog.
    void Trova();
    void Verifica();
    void Guarda();
    void Elimina();

    // The result items selected, by their row in the list.
    void SelezionaRisultati(const QList<int>& aRighe);
    QStringList VociLista() const;
    QList<int> IndiciTrovati() const { return m_aIndici; }
    bool RisultatiAbilitati() const;
    // True once entries were deleted from the archive.
    bool HaEliminato() const { return m_bEliminati; }

    QString caption() const override;
    QString transcriptText() const override;
    int execInteractive() override;
    // "testo:" searches for that text and "ok" searches again, the dialog staying open for the
    // next answer; any other answer closes it.
    int applyAnswer(const platform::DialogAnswer& answer) override;

private:
    void AbilitaRisultati(bool bAbilita);
    void MostraNessunaRicerca();
    QList<int> IndiciSelezionati() const;

    CKerboDoc* m_pDoc;
    QString m_strTesto;
    QStringList m_aNomi;
    QList<int> m_aIndici;
    bool m_bEliminati = false;

    QLineEdit* m_pCerca = nullptr;
    QListWidget* m_pRisultati = nullptr;
    QPushButton* m_pVerifica = nullptr;
    QPushButton* m_pGuarda = nullptr;
    QPushButton* m_pElimina = nullptr;
};
