/*
 * Collects a destination folder through widgets built in code, for a person or from a prepared
 * answer. The edit field holds the working value: the recent list, the folder browser and a
 * prepared answer merely replace its text. Both routes end in Conferma, the one place that writes
 * through the caller's pointer, so a cancelled dialog leaves the caller's string as it was. The
 * two radio buttons exist only when a row count was given; elsewhere their null pointers mean that
 * no choice is offered.
 */
#include "CEstrai.h"

#include "Testi.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolTip>

#include <algorithm>

// SoloTutti (-1) builds no radio buttons, unlike 0, which shows both with the second one disabled.
CEstrai::CEstrai(QString* pDestinazione, const QStringList& aRecenti, QWidget* pParent)
    : CEstrai(pDestinazione, aRecenti, SoloTutti, pParent)
{
}

CEstrai::CEstrai(QString* pDestinazione, const QStringList& aRecenti, int nSelezionati, QWidget* pParent)
    : QDialog(pParent), m_pDestinazione(pDestinazione)
{
    setWindowTitle(caption());

    m_pRecenti = new QListWidget(this);
    m_pRecenti->setObjectName(QStringLiteral("1031"));
    // Alphabetical as a sorted list box keeps it: without regard to case.
    QStringList aElencate;
    for (const QString& strCartella : aRecenti)
        if (!strCartella.isEmpty())
            aElencate << strCartella;
    // Stable, so names that differ only in case keep the order they were given in: "b", "A", "a"
    // becomes "A", "a", "b".
    std::stable_sort(aElencate.begin(), aElencate.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    m_pRecenti->addItems(aElencate);
    connect(m_pRecenti, &QListWidget::itemDoubleClicked, this, &CEstrai::OnDoppioClic);

    // The pointer is read here and written in Conferma, so it must not be null and its string must
    // outlive the dialog.
    m_pDestinazioneCampo = new QLineEdit(*m_pDestinazione, this);
    m_pDestinazioneCampo->setObjectName(QStringLiteral("1029"));

    auto* pSfoglia = new QPushButton(QStringLiteral("Sfoglia"), this);
    pSfoglia->setObjectName(QStringLiteral("1032"));
    // Buttons in a QDialog are auto-default; without this, Enter with the focus here would press
    // this button instead of "Estrai ".
    pSfoglia->setAutoDefault(false);
    connect(pSfoglia, &QPushButton::clicked, this, &CEstrai::OnSfoglia);

    auto* pGuida = new QPushButton(QStringLiteral("Guida"), this);
    // OnGuida finds the button by this name to place its help text.
    pGuida->setObjectName(QStringLiteral("1042"));
    pGuida->setAutoDefault(false);
    connect(pGuida, &QPushButton::clicked, this, &CEstrai::OnGuida);

    auto* pEstrai = new QPushButton(QStringLiteral("Estrai "), this);
    pEstrai->setObjectName(QStringLiteral("1"));
    pEstrai->setDefault(true);
    connect(pEstrai, &QPushButton::clicked, this, &CEstrai::accept);

    auto* pAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    pAnnulla->setObjectName(QStringLiteral("2"));
    pAnnulla->setAutoDefault(false);
    connect(pAnnulla, &QPushButton::clicked, this, &CEstrai::reject);

    auto* pLayout = new QGridLayout(this);
    pLayout->addWidget(new QLabel(QStringLiteral("Ultime Cartelle Selezionate :"), this), 0, 0, 1, 2);
    pLayout->addWidget(m_pRecenti, 1, 0, 3, 1);
    pLayout->addWidget(pEstrai, 1, 1);
    pLayout->addWidget(pAnnulla, 2, 1);
    pLayout->addWidget(pGuida, 3, 1, Qt::AlignTop);
    pLayout->addWidget(m_pDestinazioneCampo, 4, 0);
    pLayout->addWidget(pSfoglia, 4, 1);
    // Leaves both radio pointers null, which SoloSelezionati, ScegliSelezionati and transcriptText
    // rely on.
    if (nSelezionati == SoloTutti)
        return;

    // Which entries go, said before they go: the whole archive, or only the rows selected.
    m_pTutti = new QRadioButton(QStringLiteral("Tutti i file"), this);
    m_pTutti->setObjectName(QStringLiteral("tutti"));
    m_pSelezionati = new QRadioButton(QStringLiteral("File selezionati"), this);
    m_pSelezionati->setObjectName(QStringLiteral("selezionati"));
    m_pSelezionati->setEnabled(nSelezionati > 0);
    // Must follow setEnabled, because ScegliSelezionati refuses a disabled button: 3 rows start on
    // "File selezionati", 0 rows on "Tutti i file".
    ScegliSelezionati(nSelezionati > 0);
    auto* pScelta = new QHBoxLayout;
    pScelta->addWidget(m_pTutti);
    pScelta->addWidget(m_pSelezionati);
    pScelta->addStretch();
    pLayout->addLayout(pScelta, 5, 0, 1, 2);
}

QString CEstrai::caption() const
{
    return QStringLiteral("Estrai file dallo Zip");
}

QString CEstrai::transcriptText() const
{
    QStringList aRighe{Destinazione()};
    aRighe += CartelleElencate();
    if (m_pTutti)
        aRighe << (SoloSelezionati() ? m_pSelezionati : m_pTutti)->text();
    return aRighe.join(QLatin1Char('\n'));
}

int CEstrai::execInteractive()
{
    return exec();
}

// Replays an answer on the same widgets a person would use, then confirms. Without a path the
// field keeps its text, and without a check box state the radio choice stays as the constructor
// set it.
int CEstrai::applyAnswer(const platform::DialogAnswer& answer)
{
    if (answer.button != platform::Answer::Ok) {
        reject();
        return result();
    }
    if (!answer.paths.isEmpty())
        m_pDestinazioneCampo->setText(answer.paths.constFirst());
    if (answer.hasCheckBox)
        ScegliSelezionati(answer.checkBox);
    // A refused destination leaves the dialog open for the next answer.
    if (!Conferma())
        return platform::UiService::current().runDialog(*this);
    return result();
}

// The result can be dropped: when Conferma refuses, QDialog::accept is not reached and the dialog
// stays open.
void CEstrai::accept()
{
    Conferma();
}

bool CEstrai::Conferma()
{
    const QString strDestinazione = Destinazione();
    if (strDestinazione.isEmpty()) {
        platform::UiService::current().messageBox(platform::MessageIcon::Warning, Stringa(Testo::TitoloSceltaCartella),
                                                  Stringa(Testo::MancaCartellaEstrazione));
        return false;
    }
    *m_pDestinazione = strDestinazione;
    // Qualified on purpose: a plain accept() would call the override, which calls Conferma again
    // without end.
    QDialog::accept();
    return true;
}

void CEstrai::OnSfoglia()
{
    platform::FileDialogRequest richiesta;
    richiesta.kind = platform::FileDialogRequest::Kind::Folder;
    richiesta.caption = Stringa(Testo::TitoloCartellaEstrazione);
    richiesta.directory = Destinazione();
    const platform::FileDialogResult scelta = platform::UiService::current().fileDialog(richiesta);
    if (scelta.accepted && !scelta.paths.isEmpty())
        m_pDestinazioneCampo->setText(scelta.paths.constFirst());
}

void CEstrai::OnGuida()
{
    // The text appears at the button's top right corner, or at the dialog's own if the button is
    // not found.
    const QWidget* pGuida = findChild<QWidget*>(QStringLiteral("1042"));
    const QPoint punto = pGuida ? pGuida->mapToGlobal(QPoint(pGuida->width(), 0)) : mapToGlobal(QPoint(width(), 0));
    QToolTip::showText(punto, Stringa(Testo::GuidaCartellaEstrazione), this);
}

// Only fills the field; the dialog still waits for "Estrai ".
void CEstrai::OnDoppioClic(QListWidgetItem* pVoce)
{
    if (pVoce)
        m_pDestinazioneCampo->setText(pVoce->text());
}

QString CEstrai::Destinazione() const
{
    return m_pDestinazioneCampo->text();
}

bool CEstrai::SoloSelezionati() const
{
    return m_pSelezionati && m_pSelezionati->isChecked();
}

void CEstrai::ScegliSelezionati(bool bSelezionati)
{
    // With nothing selected there is nothing but the whole archive to choose.
    if (!m_pTutti)
        return;
    const bool bPuo = bSelezionati && m_pSelezionati->isEnabled();
    // Qt ignores unchecking the checked button of an exclusive pair, so going back to "Tutti i
    // file" really happens on the next line, where checking one button clears the other.
    m_pSelezionati->setChecked(bPuo);
    m_pTutti->setChecked(!bPuo);
}

QStringList CEstrai::CartelleElencate() const
{
    QStringList aCartelle;
    for (int i = 0; i < m_pRecenti->count(); ++i)
        aCartelle << m_pRecenti->item(i)->text();
    return aCartelle;
}
