/*
 * Shows the encodings as a list in which each row carries its enum value as an int under
 * Qt::UserRole, and reads the choice back from the current row. A person goes through exec and an
 * unattended run through applyAnswer; both end in accept or reject, so the caller can use the
 * result code and Scelta in the same way.
 */
#include "CCodificaNomiDlg.h"

#include "CCodificaNomi.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char* const testo = "Codifica con cui leggere i nomi dei file dello Zip che non la indicano:";

}  // namespace

CCodificaNomiDlg::CCodificaNomiDlg(zip::NameEncoding attuale, zip::NameEncoding rilevata, QWidget* pParent)
    : QDialog(pParent)
{
    setWindowTitle(caption());
    auto* pTesto = new QLabel(QString::fromUtf8(testo), this);
    pTesto->setWordWrap(true);
    m_pElenco = new QListWidget(this);
    m_pElenco->setObjectName(QStringLiteral("codifiche"));
    QString strAutomatica = CCodificaNomi::Descrizione(zip::NameEncoding::automatic);
    // A detected encoding is only added to the label, as in "Automatica (CP866)". The row's value
    // stays automatic, so choosing it does not fix the archive to what was detected.
    if (rilevata != zip::NameEncoding::automatic)
        strAutomatica += QStringLiteral(" (") + CCodificaNomi::Etichetta(rilevata) + QLatin1Char(')');
    // Giving the list as parent both appends the row and hands its ownership to the list.
    auto* pVoce = new QListWidgetItem(strAutomatica, m_pElenco);
    pVoce->setData(Qt::UserRole, static_cast<int>(zip::NameEncoding::automatic));
    for (const zip::NameEncoding codifica : zip::codePages()) {
        pVoce = new QListWidgetItem(CCodificaNomi::Descrizione(codifica), m_pElenco);
        pVoce->setData(Qt::UserRole, static_cast<int>(codifica));
    }
    // Has to come after the rows are added, because it searches them; an encoding without a row
    // would leave the current row unchanged.
    Seleziona(attuale);
    connect(m_pElenco, &QListWidget::itemDoubleClicked, this, &CCodificaNomiDlg::accept);

    auto* pPulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pPulsanti->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    pPulsanti->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));
    connect(pPulsanti, &QDialogButtonBox::accepted, this, &CCodificaNomiDlg::accept);
    connect(pPulsanti, &QDialogButtonBox::rejected, this, &CCodificaNomiDlg::reject);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pTesto);
    pLayout->addWidget(m_pElenco);
    pLayout->addWidget(pPulsanti);
}

QString CCodificaNomiDlg::caption() const
{
    return QStringLiteral("Codifica dei nomi");
}

QString CCodificaNomiDlg::transcriptText() const
{
    return QString::fromUtf8(testo);
}

int CCodificaNomiDlg::execInteractive()
{
    return exec();
}

int CCodificaNomiDlg::applyAnswer(const platform::DialogAnswer& answer)
{
    if (answer.button != platform::Answer::Ok) {
        reject();
        return result();
    }
    if (answer.hasText) {
        // A name that is no code page chooses nothing.
        const std::optional<zip::NameEncoding> codifica = CCodificaNomi::DaEtichetta(answer.text);
        if (!codifica) {
            reject();
            return result();
        }
        // Moves the current row before accepting, since Scelta reads nothing else. OK without a
        // text keeps the row chosen in the constructor.
        Seleziona(*codifica);
    }
    accept();
    return result();
}

zip::NameEncoding CCodificaNomiDlg::Scelta() const
{
    const QListWidgetItem* pVoce = m_pElenco->currentItem();
    // With no current row the answer is automatic.
    return pVoce ? static_cast<zip::NameEncoding>(pVoce->data(Qt::UserRole).toInt()) : zip::NameEncoding::automatic;
}

void CCodificaNomiDlg::Seleziona(zip::NameEncoding codifica)
{
    for (int i = 0; i < m_pElenco->count(); ++i)
        if (m_pElenco->item(i)->data(Qt::UserRole).toInt() == static_cast<int>(codifica))
            m_pElenco->setCurrentRow(i);
}
