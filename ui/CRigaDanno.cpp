/*
 * A label in warning colours that stays hidden until Aggiorna finds a recovery report on the
 * document, then takes its text and tooltip from CTestiRecupero.
 */
#include "CRigaDanno.h"

#include "CKerboDoc.h"
#include "CTestiRecupero.h"

namespace {

constexpr qsizetype nPerseNelSuggerimento = 30;

}  // namespace

CRigaDanno::CRigaDanno(QWidget* pGenitore) : QLabel(pGenitore)
{
    setWordWrap(true);
    setMargin(6);
    // Without this the Window colour set below would not be painted behind the text.
    setAutoFillBackground(true);
    // The colours of a warning, readable in light and dark themes alike.
    QPalette colori = palette();
    colori.setColor(QPalette::Window, QColor(255, 236, 179));
    colori.setColor(QPalette::WindowText, QColor(60, 40, 0));
    setPalette(colori);
    hide();
}

void CRigaDanno::Aggiorna(const CKerboDoc& doc)
{
    const zip::RecoveryReport* pRapporto = doc.Recupero();
    if (!pRapporto) {
        hide();
        return;
    }
    setText(CTestiRecupero::Riga(doc));
    // An empty string also clears the names left by an earlier call.
    setToolTip(pRapporto->lost.empty()
                   ? QString()
                   : CTestiRecupero::Perse(pRapporto->lost, nPerseNelSuggerimento).join(QLatin1Char('\n')));
    show();
}
