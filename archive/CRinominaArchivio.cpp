/*
 * Builds the rename dialog and sends both ways of confirming it, the OK button and a supplied
 * answer, through Conferma. Conferma checks the field, writes the completed name through the
 * caller's pointer and then closes the dialog. The pointer is kept, so its target must outlive the
 * dialog; a cancel or an empty name leaves that target untouched.
 */
#include "CRinominaArchivio.h"

#include "Testi.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char* const gruppo = "Inserisci il nuovo nome per lo Zip";
const QString estensione = QStringLiteral(".zip");
}  // namespace

CRinominaArchivio::CRinominaArchivio(QString* pNome, QWidget* pParent) : QDialog(pParent), m_pNome(pNome)
{
    setWindowTitle(caption());
    auto* pGruppo = new QGroupBox(QString::fromUtf8(gruppo), this);
    m_pCampo = new QLineEdit(pGruppo);
    m_pCampo->setObjectName(QStringLiteral("1006"));
    auto* pCampi = new QVBoxLayout(pGruppo);
    pCampi->addWidget(m_pCampo);

    auto* pPulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pPulsanti->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    pPulsanti->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));
    connect(pPulsanti, &QDialogButtonBox::accepted, this, &CRinominaArchivio::accept);
    connect(pPulsanti, &QDialogButtonBox::rejected, this, &CRinominaArchivio::reject);

    auto* pLayout = new QVBoxLayout(this);
    // Of a size of its own: window managers then draw no resize handle under its buttons.
    pLayout->setSizeConstraint(QLayout::SetFixedSize);
    pLayout->addWidget(pGruppo);
    pLayout->addWidget(pPulsanti);
}

QString CRinominaArchivio::NomeConEstensione(const QString& strNome)
{
    // "dati.ZIP" matches on its last four characters and stays as it is, while "dati.rar" becomes
    // "dati.rar.zip". A name shorter than the extension is compared whole, so "a" becomes "a.zip".
    if (strNome.right(estensione.size()).compare(estensione, Qt::CaseInsensitive) == 0)
        return strNome;
    return strNome + estensione;
}

QString CRinominaArchivio::caption() const
{
    return QStringLiteral("Rinomina Archivio");
}

QString CRinominaArchivio::transcriptText() const
{
    return QString::fromUtf8(gruppo);
}

int CRinominaArchivio::execInteractive()
{
    return exec();
}

int CRinominaArchivio::applyAnswer(const platform::DialogAnswer& answer)
{
    if (answer.button != platform::Answer::Ok) {
        reject();
        return result();
    }
    // Without a supplied text, whatever the field already holds is confirmed.
    if (answer.hasText)
        m_pCampo->setText(answer.text);
    // A refused OK leaves the dialog open for the next answer.
    if (!Conferma())
        return platform::UiService::current().runDialog(*this);
    return result();
}

// Overridden so that OK can be refused: the dialog closes just when Conferma takes the name.
void CRinominaArchivio::accept()
{
    Conferma();
}

bool CRinominaArchivio::Conferma()
{
    const QString strNome = m_pCampo->text();
    if (strNome.isEmpty()) {
        platform::UiService::current().messageBox(platform::MessageIcon::Error, Stringa(Testo::TitoloNomeMancante),
                                                  Stringa(Testo::NomeMancante));
        return false;
    }
    *m_pNome = NomeConEstensione(strNome);
    // The base version is named outright, because this class's own accept calls Conferma and would
    // recurse.
    QDialog::accept();
    return true;
}
