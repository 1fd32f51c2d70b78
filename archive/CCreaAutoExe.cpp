#include "CCreaAutoExe.h"

#include "CSiNoTutti.h"
#include "Testi.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

CCreaAutoExe::CCreaAutoExe(QString* pNomeFile, QString* pCartella, QWidget* pParent)
    : QDialog(pParent), m_pNomeFile(pNomeFile), m_pCartella(pCartella)
{
    setWindowTitle(caption());

    m_pNomeFileCampo = new QLineEdit(*m_pNomeFile, this);
    m_pNomeFileCampo->setObjectName(QStringLiteral("1037"));
    m_pCartellaCampo = new QLineEdit(*m_pCartella, this);
    m_pCartellaCampo->setObjectName(QStringLiteral("1038"));

    const auto pulsante = [this](const char* pTesto, int nId, void (CCreaAutoExe::*pGestore)()) {
        auto* pPulsante = new QPushButton(QString::fromUtf8(pTesto), this);
        // OnGuida finds its button by the name "3", so that number and the search there must
        // change together.
        pPulsante->setObjectName(QString::number(nId));
        // Only button 1 is default or auto-default. Buttons in a QDialog are otherwise
        // auto-default and would take over the Enter key on getting the focus.
        pPulsante->setDefault(nId == 1);
        pPulsante->setAutoDefault(nId == 1);
        connect(pPulsante, &QPushButton::clicked, this, pGestore);
        return pPulsante;
    };

    auto* pGruppo = new QGroupBox(QStringLiteral("Opzioni dello zip autoscompattante"), this);
    auto* pCampi = new QGridLayout(pGruppo);
    pCampi->addWidget(new QLabel(QStringLiteral("Nome del file autoscompattante:"), pGruppo), 0, 0, 1, 2);
    pCampi->addWidget(m_pNomeFileCampo, 1, 0, 1, 2);
    pCampi->addWidget(new QLabel(QStringLiteral("Cartella predefinita in cui estrarre lo Zip :"), pGruppo), 2, 0, 1, 2);
    pCampi->addWidget(m_pCartellaCampo, 3, 0);
    pCampi->addWidget(pulsante("Sfoglia", 1032, &CCreaAutoExe::OnSfoglia), 3, 1);

    auto* pPulsanti = new QHBoxLayout;
    pPulsanti->addStretch();
    pPulsanti->addWidget(pulsante("Crea", 1, &CCreaAutoExe::accept));
    pPulsanti->addWidget(pulsante("Annulla", 2, &CCreaAutoExe::reject));
    pPulsanti->addWidget(pulsante("Guida", 3, &CCreaAutoExe::OnGuida));

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pGruppo);
    pLayout->addLayout(pPulsanti);
    resize(420, sizeHint().height());
}

QString CCreaAutoExe::caption() const
{
    return QStringLiteral("Crea Zip Auto Scompattante");
}

QString CCreaAutoExe::transcriptText() const
{
    return NomeFile() + QLatin1Char('\n') + Cartella();
}

int CCreaAutoExe::execInteractive()
{
    return exec();
}

// Any button but Ok rejects. The first path is the file name and the second the folder; a path
// that is not given leaves its field as it was.
int CCreaAutoExe::applyAnswer(const platform::DialogAnswer& answer)
{
    if (answer.button != platform::Answer::Ok) {
        reject();
        return result();
    }
    if (!answer.paths.isEmpty())
        m_pNomeFileCampo->setText(answer.paths.at(0));
    if (answer.paths.size() > 1)
        m_pCartellaCampo->setText(answer.paths.at(1));
    // After a refused overwrite the dialog is still undecided, so it is run again and that run
    // supplies the result.
    if (!Conferma())
        return platform::UiService::current().runDialog(*this);
    return result();
}

// Replaces QDialog's own accept so that it cannot skip the overwrite question. The return value is
// not needed: after a refusal the dialog just stays open.
void CCreaAutoExe::accept()
{
    Conferma();
}

bool CCreaAutoExe::Conferma()
{
    const QString strNomeFile = NomeFile();
    if (QFileInfo::exists(strNomeFile)) {
        if (CSiNoTutti::Rifiutata(CSiNoTutti::ChiediSovrascrittura(strNomeFile)))
            return false;
    }
    *m_pNomeFile = strNomeFile;
    *m_pCartella = Cartella();
    QDialog::accept();
    return true;
}

void CCreaAutoExe::OnSfoglia()
{
    platform::FileDialogRequest richiesta;
    richiesta.kind = platform::FileDialogRequest::Kind::Folder;
    richiesta.caption = Stringa(Testo::TitoloCartellaEstrazione);
    richiesta.directory = Cartella();
    const platform::FileDialogResult scelta = platform::UiService::current().fileDialog(richiesta);
    if (scelta.accepted && !scelta.paths.isEmpty())
        m_pCartellaCampo->setText(CartellaConSeparatore(scelta.paths.constFirst()));
}

void CCreaAutoExe::OnGuida()
{
    const QWidget* pGuida = findChild<QWidget*>(QStringLiteral("3"));
    const QPoint punto = pGuida ? pGuida->mapToGlobal(QPoint(pGuida->width(), 0)) : mapToGlobal(QPoint(width(), 0));
    QToolTip::showText(punto, Stringa(Testo::GuidaCartellaAutoestraente), this);
}

QString CCreaAutoExe::NomeFile() const
{
    return m_pNomeFileCampo->text();
}

QString CCreaAutoExe::Cartella() const
{
    return m_pCartellaCampo->text();
}

QString CCreaAutoExe::CartellaConSeparatore(const QString& strCartella)
{
    // "/home/x" becomes "/home/x/", while "/" stays single. An empty folder stays empty, as a
    // separator would turn it into the root.
    if (strCartella.isEmpty() || strCartella.endsWith(QLatin1Char('/')))
        return strCartella;
    return strCartella + QLatin1Char('/');
}
