#include "CSiNoTutti.h"

#include "StringTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CSiNoTutti::CSiNoTutti(const QString& strNome, const QString& strDomanda, int* pModo, QWidget* pParent)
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
        int nModo;
    };
    auto* pPulsanti = new QHBoxLayout;
    for (const Pulsante& p :
         {Pulsante{"Sì", Si}, Pulsante{"Sì, Tutti", SiTutti}, Pulsante{"No", No}, Pulsante{"No, Nessuno", NoNessuno}}) {
        auto* pPulsante = new QPushButton(QString::fromUtf8(p.testo), this);
        pPulsante->setObjectName(QString::number(p.nModo));
        pPulsante->setDefault(p.nModo == Si);
        const int nModo = p.nModo;
        connect(pPulsante, &QPushButton::clicked, this, [this, nModo] { Rispondi(nModo); });
        pPulsanti->addWidget(pPulsante);
    }

    auto* pLayout = new QVBoxLayout(this);
    // Of a size of its own: window managers then draw no resize handle under its buttons.
    pLayout->setSizeConstraint(QLayout::SetFixedSize);
    pLayout->addWidget(pNome);
    pLayout->addWidget(pDomanda);
    pLayout->addLayout(pPulsanti);
}

int CSiNoTutti::ChiediSovrascrittura(const QString& strPercorso)
{
    int nModo = No;
    CSiNoTutti dialogo(strPercorso + QLatin1Char('\n'), StringTable::kerbo().text(61234), &nModo);
    platform::UiService::current().runDialog(dialogo);
    return nModo;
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
        Rispondi(Si);
        break;
    case platform::Answer::YesToAll:
        Rispondi(SiTutti);
        break;
    case platform::Answer::NoToAll:
        Rispondi(NoNessuno);
        break;
    case platform::Answer::No:
    case platform::Answer::Cancel:
        Rispondi(No);
        break;
    }
    return result();
}

void CSiNoTutti::reject()
{
    Rispondi(No);
}

void CSiNoTutti::Rispondi(int nModo)
{
    *m_pModo = nModo;
    done(nModo);
}
