#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QProgressBar;

// The modeless wait dialog shown around long operations: a text and an endless animation.
class CAttendere : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 170 };

    // A wait dialog over pParent (may be null), not yet shown.
    static std::unique_ptr<CAttendere> Crea(QWidget* pParent = nullptr);

    explicit CAttendere(QWidget* pParent = nullptr);

    // Sets the text 61263, shows the dialog without blocking and starts the animation.
    void Mostra();
    // Stops the animation and hides the dialog.
    void Nascondi();

    QString Testo() const;
    bool AnimazioneAttiva() const;

private:
    QLabel* m_pTesto = nullptr;
    QProgressBar* m_pAnimazione = nullptr;
};
