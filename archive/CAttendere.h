#pragma once

#include "IInterazioneOperazione.h"
#include "Testi.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

// The wait dialog shown around long operations: a text, the entry the work is at, a bar with the
// done fraction (endless while the work cannot tell), and "Annulla", which Escape and the close box
// press too. It takes the person's input while the rest of the program takes none, so the work
// going on is the only thing the person can act on: stopping it.
class CAttendere : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 170 };

    // A wait dialog over pParent (may be null), not yet shown.
    static std::unique_ptr<CAttendere> Crea(QWidget* pParent = nullptr);

    explicit CAttendere(QWidget* pParent = nullptr);

    // Sets the text Testo::Attendere, shows the dialog without blocking and starts the animation.
    void Mostra();
    // Stops the animation and hides the dialog.
    void Nascondi();
    // How far the work is: the entry's name, and the bar's fraction when the total is known.
    void MostraStato(const CStatoLavoro& stato);
    // The person pressed "Annulla" (or an answer without a person did, at its point).
    bool Annullata();

    QString Testo() const;
    QString Voce() const;
    bool AnimazioneAttiva() const;

    // Escape and the close box are "Annulla": the dialog itself stays until the work has stopped.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* pEvento) override;

private:
    void Annulla();
    int Percentuale() const;

    QLabel* m_pTesto = nullptr;
    QLabel* m_pVoce = nullptr;
    QProgressBar* m_pAnimazione = nullptr;
    QPushButton* m_pAnnulla = nullptr;
    bool m_bAnnullata = false;
    QPointer<QWidget> m_pFocoPrima;  // given the focus back when the dialog goes
};
