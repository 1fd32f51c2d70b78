#include "CTruccoDialog.h"

#include "CGuida.h"
#include "CStartupTip.h"
#include "CTrucchi.h"

#include <QComboBox>
#include <QEventLoop>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>

namespace {
const char* const mostra = "Mostra i trucchi all'avvio";
const char* const nonMostrare = "Non Mostrare i trucchi all'avvio";
}  // namespace

namespace {

// Calls back when the window has been put on the screen.
class CAspettaEsposizione final : public QObject {
public:
    CAspettaEsposizione(QWindow* pFinestra, std::function<void()> esposta)
        : m_pFinestra(pFinestra), m_esposta(std::move(esposta))
    {
        m_pFinestra->installEventFilter(this);
    }
    ~CAspettaEsposizione() override { m_pFinestra->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* pOggetto, QEvent* pEvento) override
    {
        if (pOggetto == m_pFinestra && pEvento->type() == QEvent::Expose && m_pFinestra->isExposed())
            m_esposta();
        return false;
    }

private:
    QWindow* m_pFinestra;
    std::function<void()> m_esposta;
};

}  // namespace

CTruccoDialog::CTruccoDialog(std::int32_t* pProssimo, std::int32_t nTrucchi, std::int32_t* pMostra, QWidget* pParent)
    : QDialog(pParent), m_pProssimo(pProssimo), m_nTrucchi(nTrucchi), m_pMostra(pMostra)
{
    setWindowTitle(caption());

    auto* pCornice = new QFrame(this);
    pCornice->setFrameShape(QFrame::StyledPanel);
    pCornice->setFrameShadow(QFrame::Sunken);
    m_pPannello = new CStartupTip(pCornice);
    auto* pLayoutCornice = new QVBoxLayout(pCornice);
    pLayoutCornice->setContentsMargins(1, 1, 1, 1);
    pLayoutCornice->addWidget(m_pPannello);

    m_pScelta = new QComboBox(this);
    m_pScelta->setObjectName(QString::number(IDC_SCELTA));
    m_pScelta->addItem(QString::fromUtf8(mostra));
    m_pScelta->addItem(QString::fromUtf8(nonMostrare));
    auto* pProssimoTasto = new QPushButton(QStringLiteral("Prossimo"), this);
    pProssimoTasto->setObjectName(QString::number(IDC_PROSSIMO));
    pProssimoTasto->setAutoDefault(false);
    auto* pOk = new QPushButton(QStringLiteral("OK"), this);
    pOk->setObjectName(QString::number(IDC_OK));
    pOk->setDefault(true);
    connect(pProssimoTasto, &QPushButton::clicked, this, &CTruccoDialog::ProssimoTrucco);
    connect(pOk, &QPushButton::clicked, this, &QDialog::accept);

    auto* pBasso = new QHBoxLayout;
    pBasso->addWidget(m_pScelta);
    pBasso->addStretch();
    pBasso->addWidget(pProssimoTasto);
    pBasso->addWidget(pOk);
    auto* pLayout = new QVBoxLayout(this);
    // Of a size of its own: window managers then draw no resize handle under its buttons.
    pLayout->setSizeConstraint(QLayout::SetFixedSize);
    pLayout->addWidget(pCornice, 1);
    pLayout->addLayout(pBasso);

    // The choice starts as the caller has it: opening the tips from the menu must not turn
    // them back on at start.
    m_pScelta->setCurrentIndex(*m_pMostra == 0 ? 1 : 0);
    m_pPannello->ImpostaIcona(CStartupTip::IconaTrucco);
    ProssimoTrucco();
    pOk->setFocus();
}

QString CTruccoDialog::caption() const
{
    return QStringLiteral("Trucco del Giorno :");
}

QString CTruccoDialog::transcriptText() const
{
    // Wrapped words carry their own trailing blank, so the lines are joined with nothing between
    // them. Words dropped past the tenth line are missing here too.
    return m_pPannello->Righe().join(QString()).trimmed();
}

int CTruccoDialog::execInteractive()
{
    AspettaFinestra(parentWidget());
    // Its size first: it is centred by it.
    adjustSize();
    return exec();
}

void CTruccoDialog::AspettaFinestra(QWidget* pFinestra)
{
    // At start-up the main window has only just been shown: until the window manager has put it
    // on the screen, the tip would be centred on where the window was not.
    QWindow* pSchermo = pFinestra && pFinestra->isVisible() ? pFinestra->window()->windowHandle() : nullptr;
    if (!pSchermo || pSchermo->isExposed())
        return;
    QEventLoop attesa;
    QTimer::singleShot(2000, &attesa, &QEventLoop::quit);
    CAspettaEsposizione esposta(pSchermo, [&attesa] { attesa.quit(); });
    attesa.exec(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
}

int CTruccoDialog::applyAnswer(const platform::DialogAnswer& answer)
{
    // A ticked answer picks the second entry, the one that turns tips off. It must be set before
    // accept or reject, because done reads it.
    if (answer.hasCheckBox)
        m_pScelta->setCurrentIndex(answer.checkBox ? 1 : 0);
    if (answer.button == platform::Answer::Ok)
        accept();
    else
        reject();
    return result();
}

void CTruccoDialog::ProssimoTrucco()
{
    m_nMostrato = *m_pProssimo;
    m_pPannello->ImpostaTesto(CTrucchi::TestoTrucco(m_nMostrato));
    ++*m_pProssimo;
    // With 4 tips, showing tip 4 makes the number 5, which goes back to 1. A stored 20 shows the
    // default text once and then also returns to 1.
    if (*m_pProssimo > m_nTrucchi)
        *m_pProssimo = 1;
}

// accept and reject both come through here, so a cancelled dialog stores the choice as well.
void CTruccoDialog::done(int nRisultato)
{
    // "OK", Escape and the close box all keep the choice.
    *m_pMostra = m_pScelta->currentIndex() == 0 ? 1 : 0;
    QDialog::done(nRisultato);
}

void CTruccoDialog::keyPressEvent(QKeyEvent* pEvento)
{
    // F1 opens the guide and stops here; other keys go on to QDialog, which handles Enter and
    // Escape.
    if (pEvento->key() == Qt::Key_F1) {
        CGuida::Apri({});
        return;
    }
    QDialog::keyPressEvent(pEvento);
}
