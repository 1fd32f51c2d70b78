/*
 * Asks the overwrite question in a window and hands back one of four modes. The buttons, Escape
 * and a supplied answer all end in Rispondi, which stores the mode through the caller's pointer
 * and closes the dialog with the mode's number as its result. The pointer must therefore stay
 * valid until the dialog has ended.
 */
#include "CSiNoTutti.h"

#include "Testi.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CSiNoTutti::CSiNoTutti(const QString& strNome, const QString& strDomanda, Sovrascrittura* pModo, QWidget* pParent)
    : QDialog(pParent), m_strNome(strNome), m_strDomanda(strDomanda), m_pModo(pModo)
{
    setWindowTitle(caption());
    auto* pNome = new QLabel(m_strNome, this);
    pNome->setObjectName(QStringLiteral("1001"));
    pNome->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* pDomanda = new QLabel(m_strDomanda, this);
    pDomanda->setObjectName(QStringLiteral("1002"));

    struct Pulsante {
        const char* testo;
        Sovrascrittura modo;
    };
    auto* pPulsanti = new QHBoxLayout;
    for (const Pulsante& p : {Pulsante{"Sì", Sovrascrittura::Si}, Pulsante{"Sì, Tutti", Sovrascrittura::SiTutti},
                              Pulsante{"No", Sovrascrittura::No}, Pulsante{"No, Nessuno", Sovrascrittura::NoNessuno}}) {
        auto* pPulsante = new QPushButton(QString::fromUtf8(p.testo), this);
        // The object name is the mode's number, the same one that done() later gives as the
        // result.
        pPulsante->setObjectName(QString::number(static_cast<int>(p.modo)));
        pPulsante->setDefault(p.modo == Sovrascrittura::Si);
        // Copied for the lambda: p refers to an element of a temporary list that is gone by the
        // time a click arrives.
        const Sovrascrittura modo = p.modo;
        connect(pPulsante, &QPushButton::clicked, this, [this, modo] { Rispondi(modo); });
        pPulsanti->addWidget(pPulsante);
    }

    auto* pLayout = new QVBoxLayout(this);
    // Of a size of its own: window managers then draw no resize handle under its buttons.
    pLayout->setSizeConstraint(QLayout::SetFixedSize);
    pLayout->addWidget(pNome);
    pLayout->addWidget(pDomanda);
    pLayout->addLayout(pPulsanti);
}

Sovrascrittura CSiNoTutti::ChiediSovrascrittura(const QString& strPercorso)
{
    // Starts as No, so the file is kept if the dialog ends without storing an answer.
    Sovrascrittura modo = Sovrascrittura::No;
    // The newline parts the path from the question in transcriptText, which joins the two with
    // nothing between.
    CSiNoTutti dialogo(strPercorso + QLatin1Char('\n'), Stringa(Testo::DomandaSovrascrivere), &modo);
    platform::UiService::current().runDialog(dialogo);
    return modo;
}

QString CSiNoTutti::caption() const
{
    return QStringLiteral("Attenzione !");
}

QString CSiNoTutti::transcriptText() const
{
    return m_strNome + m_strDomanda;
}

int CSiNoTutti::execInteractive()
{
    return exec();
}

int CSiNoTutti::applyAnswer(const platform::DialogAnswer& answer)
{
    switch (answer.button) {
    case platform::Answer::Ok:
    case platform::Answer::Yes:
        Rispondi(Sovrascrittura::Si);
        break;
    case platform::Answer::YesToAll:
        Rispondi(Sovrascrittura::SiTutti);
        break;
    case platform::Answer::NoToAll:
        Rispondi(Sovrascrittura::NoNessuno);
        break;
    case platform::Answer::No:
    case platform::Answer::Cancel:
        Rispondi(Sovrascrittura::No);
        break;
    }
    // Rispondi has already closed the dialog through done(), so this is the number of the chosen
    // mode.
    return result();
}

// The base version would close the dialog without storing a mode for the caller.
void CSiNoTutti::reject()
{
    Rispondi(Sovrascrittura::No);
}

void CSiNoTutti::Rispondi(Sovrascrittura modo)
{
    *m_pModo = modo;
    done(static_cast<int>(modo));
}
