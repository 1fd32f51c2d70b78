/*
 * Builds a form of read-only fields from a set of ready-made strings, and gives the same strings
 * as plain text for the transcript. The values are copied at construction and not reread, so the
 * form, transcriptText and Campi agree for the life of the dialog.
 */
#include "CProprietaDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The field belongs to pGenitore, which deletes it.
QLineEdit* CampoSolaLettura(const QString& strTesto, QWidget* pGenitore)
{
    auto* pCampo = new QLineEdit(strTesto, pGenitore);
    pCampo->setReadOnly(true);
    // Shows the start of a text too long for the field, where the cursor would otherwise sit at
    // the end.
    pCampo->setCursorPosition(0);
    // The whole value shows: a date or a long name cut short says nothing.
    pCampo->setMinimumWidth(std::min(pCampo->fontMetrics().horizontalAdvance(strTesto) + 24, 640));
    return pCampo;
}

}  // namespace

CProprietaDialog::CProprietaDialog(bool bFile, const Valori& valori, QWidget* pParent)
    : QDialog(pParent), m_bFile(bFile), m_valori(valori)
{
    // caption() reads m_bFile, which the initializer list has already set.
    setWindowTitle(caption());

    auto* pCampi = new QFormLayout;
    pCampi->addRow(QStringLiteral("Nome File"), CampoSolaLettura(m_valori.strNome, this));
    pCampi->addRow(QStringLiteral("Dimensione Originale"), CampoSolaLettura(m_valori.strOriginale, this));
    pCampi->addRow(QStringLiteral("Dimensione Compressa"), CampoSolaLettura(m_valori.strCompressa, this));
    pCampi->addRow(QStringLiteral("Percentuale di Compressione"), CampoSolaLettura(m_valori.strPercentuale, this));
    // The last row takes its label from the caller as well as its value, so its meaning can change
    // with what is shown.
    pCampi->addRow(m_valori.strEtichetta, CampoSolaLettura(m_valori.strValore, this));

    auto* pPulsanti = new QDialogButtonBox(this);
    QPushButton* pOk = pPulsanti->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    pOk->setDefault(true);
    connect(pPulsanti, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* pLayout = new QVBoxLayout(this);
    // Of a size of its own: window managers then draw no resize handle under its buttons.
    pLayout->setSizeConstraint(QLayout::SetFixedSize);
    pLayout->addLayout(pCampi);
    pLayout->addWidget(pPulsanti);
}

QString CProprietaDialog::caption() const
{
    return m_bFile ? QStringLiteral("Proprietà del File") : QStringLiteral("Proprietà dello Zip");
}

QString CProprietaDialog::transcriptText() const
{
    // All six values go in with one arg call, so a file name containing "%2" is not taken for a
    // marker.
    return QStringLiteral("Nome File: %1\nDimensione Originale: %2\nDimensione Compressa: %3\n"
                          "Percentuale di Compressione: %4\n%5: %6")
        .arg(m_valori.strNome, m_valori.strOriginale, m_valori.strCompressa, m_valori.strPercentuale,
             m_valori.strEtichetta, m_valori.strValore);
}

int CProprietaDialog::execInteractive()
{
    return exec();
}

int CProprietaDialog::applyAnswer(const platform::DialogAnswer& answer)
{
    // "OK" is the only button; closing the window is the same as pressing it.
    if (answer.button == platform::Answer::Cancel)
        reject();
    else
        accept();
    return result();
}
