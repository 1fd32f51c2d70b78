/*
 * Lets the user pick one of three page styles and keeps the choice as a number from 1 to 3 in the
 * profile. The constructor checks the button of the stored number, and OnOK compares the new
 * choice with the stored one again. Accepted therefore means that a new value was written, and the
 * wizard reloads its pages only then.
 */
#include "CWizScegliSkin.h"

#include "ProfileStore.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString sezione = QStringLiteral("Impostazioni");
const QString valore = QStringLiteral("Skin");

// The control number serves twice, as the object name by which the button can be found and as its
// id in the group. The group keeps at most one button checked.
QRadioButton* NuovoPulsante(const QString& strTesto, int nId, QWidget* pGruppo, QButtonGroup& esclusivi)
{
    auto* pPulsante = new QRadioButton(strTesto, pGruppo);
    pPulsante->setObjectName(QString::number(nId));
    esclusivi.addButton(pPulsante, nId);
    return pPulsante;
}

}  // namespace

CWizScegliSkin::CWizScegliSkin(QWidget* pParent) : QDialog(pParent)
{
    setWindowTitle(caption());
    auto* pGruppo = new QGroupBox(QStringLiteral("Stile delle Pagine di  Lumvane Kerbo :"), this);
    auto* pEsclusivi = new QButtonGroup(this);
    m_pLumvane = NuovoPulsante(QStringLiteral("Stile Lumvane Kerbo"), IDC_LUMVANE, pGruppo, *pEsclusivi);
    m_pArdesia = NuovoPulsante(QStringLiteral("Stile Ardesia"), IDC_ARDESIA, pGruppo, *pEsclusivi);
    m_pBrown = NuovoPulsante(QStringLiteral("Stile Brown Kerbo"), IDC_BROWN, pGruppo, *pEsclusivi);
    auto* pColonna = new QVBoxLayout(pGruppo);
    for (QRadioButton* pPulsante : {m_pLumvane, m_pArdesia, m_pBrown})
        pColonna->addWidget(pPulsante);

    auto* pOk = new QPushButton(QStringLiteral("OK"), this);
    auto* pAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    pOk->setDefault(true);
    connect(pOk, &QPushButton::clicked, this, &CWizScegliSkin::OnOK);
    connect(pAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    auto* pPulsanti = new QHBoxLayout;
    pPulsanti->addStretch();
    pPulsanti->addWidget(pOk);
    pPulsanti->addWidget(pAnnulla);

    auto* pLayout = new QVBoxLayout(this);
    // Of a size of its own: window managers then draw no resize handle under its buttons.
    pLayout->setSizeConstraint(QLayout::SetFixedSize);
    pLayout->addWidget(pGruppo);
    pLayout->addLayout(pPulsanti);

    // Any other stored value selects nothing.
    const int aPulsanti[] = {IDC_LUMVANE, IDC_ARDESIA, IDC_BROWN};
    // The stored number counts from 1 and the array from 0: 2 checks aPulsanti[1], the Ardesia
    // button. With nothing stored the 0 read here leaves all three unchecked.
    const int nSkin = LeggiSkin();
    if (nSkin >= 1 && nSkin <= 3)
        Pulsante(aPulsanti[nSkin - 1])->setChecked(true);
}

int CWizScegliSkin::LeggiSkin()
{
    return platform::ProfileStore().getProfileInt(sezione, valore, 0);
}

QRadioButton* CWizScegliSkin::Pulsante(int nId) const
{
    switch (nId) {
    case IDC_LUMVANE:
        return m_pLumvane;
    case IDC_ARDESIA:
        return m_pArdesia;
    case IDC_BROWN:
        return m_pBrown;
    default:
        return nullptr;
    }
}

// The reverse of the constructor's mapping, so both must change together when a style is added; -1
// means that no button is checked.
int CWizScegliSkin::Scelta() const
{
    if (m_pBrown->isChecked())
        return 3;
    if (m_pArdesia->isChecked())
        return 2;
    return m_pLumvane->isChecked() ? 1 : -1;
}

void CWizScegliSkin::OnOK()
{
    const int nScelta = Scelta();
    // An unchanged choice closes as Cancel does, which spares the caller a reload.
    if (nScelta == LeggiSkin()) {
        reject();
        return;
    }
    // Written before accept, so the new style is already stored when runDialog returns to the
    // caller.
    platform::ProfileStore().writeProfileInt(sezione, valore, nScelta);
    accept();
}

QString CWizScegliSkin::caption() const
{
    return QStringLiteral("Seleziona lo stile di Kerbo :");
}

QString CWizScegliSkin::transcriptText() const
{
    return QStringLiteral("Stile delle Pagine di  Lumvane Kerbo :");
}

int CWizScegliSkin::execInteractive()
{
    return exec();
}

int CWizScegliSkin::applyAnswer(const platform::DialogAnswer& answer)
{
    if (answer.button == platform::Answer::Ok)
        OnOK();
    else
        reject();
    return result();
}
