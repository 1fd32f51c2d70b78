/*
 * Wraps the option tree and two buttons in a dialog that a user can operate or a prepared answer
 * can drive. Both ways change options through the tree's ClicImmagine, so the table holds the new
 * values before the dialog ends, even when it ends in a cancel. Dialog and tree share the caller's
 * table by reference, and it must outlive them.
 */
#include "COpzioniDlg.h"

#include "CGuida.h"
#include "COptions.h"
#include "COptionsTreeCtrl.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

COpzioniDlg::COpzioniDlg(COptions& opzioni, QWidget* pParent) : QDialog(pParent), m_opzioni(opzioni)
{
    setWindowTitle(caption());
    m_pAlbero = new COptionsTreeCtrl(opzioni, this);
    auto* pPulsanti = new QDialogButtonBox(this);
    QPushButton* pOk = pPulsanti->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    pOk->setObjectName(QStringLiteral("1"));
    pOk->setDefault(true);
    QPushButton* pAnnulla = pPulsanti->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    pAnnulla->setObjectName(QStringLiteral("2"));
    connect(pPulsanti, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pPulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pAlbero, 1);
    pLayout->addWidget(pPulsanti);

    // The rows must exist before the resize, because the tree's size hint measures and counts
    // them.
    m_pAlbero->Riempi();
    m_pAlbero->setFocus();
    // Every row at once where the screen allows it (a plain adjustSize stops at two thirds).
    resize(sizeHint());
}

QString COpzioniDlg::caption() const
{
    return QStringLiteral("Opzioni");
}

QString COpzioniDlg::transcriptText() const
{
    QStringList aRighe;
    for (QTreeWidgetItemIterator it(m_pAlbero); *it; ++it) {
        const _OPTIONITEM& voce = m_pAlbero->Voce(*it);
        QString strSegno;
        if (!voce.IsGruppo()) {
            // A row does not record its kind, so it is recognised by its "on" picture, looked up
            // through the image index. In Kerbo's table index 1 leads to bitmap 160, a check box.
            const bool bCasella = m_opzioni.Bitmap().value(voce.nImmagineOn) == COptions::BitmapCheckOn;
            const bool bAcceso = m_pAlbero->Acceso(*it);
            strSegno = bCasella ? (bAcceso ? QStringLiteral("[x] ") : QStringLiteral("[ ] "))
                                : (bAcceso ? QStringLiteral("(*) ") : QStringLiteral("( ) "));
            if (!m_pAlbero->Abilitato(*it))
                strSegno.prepend(QLatin1Char('-'));
        }
        // Two spaces per level: with Stile at 3 but its parent off, the row reads "    -(*)
        // Lista".
        aRighe << QString(voce.Profondita() * 2, QLatin1Char(' ')) + strSegno + voce.TestoVisibile();
    }
    return aRighe.join(QLatin1Char('\n'));
}

int COpzioniDlg::execInteractive()
{
    return exec();
}

int COpzioniDlg::applyAnswer(const platform::DialogAnswer& answer)
{
    if (answer.hasText) {
        // Clicks run in order, so an earlier one can enable the row a later one needs. An unknown
        // name yields nullptr, which ClicImmagine ignores.
        for (const QString& strVoce : answer.text.split(QLatin1Char('|'), Qt::SkipEmptyParts))
            m_pAlbero->ClicImmagine(m_pAlbero->Elemento(strVoce.trimmed()));
    }
    if (answer.button == platform::Answer::Ok)
        accept();
    else
        reject();
    // accept or reject has just set this code, the same one exec would return.
    return result();
}

void COpzioniDlg::keyPressEvent(QKeyEvent* pEvento)
{
    if (pEvento->key() == Qt::Key_F1) {
        CGuida::Apri({}, QStringLiteral("opzioni.html"));
        return;
    }
    QDialog::keyPressEvent(pEvento);
}
