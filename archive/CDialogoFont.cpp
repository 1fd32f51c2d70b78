/*
 * Wraps Qt's font dialog so that a person or a scripted answer can choose the font. Both ways end
 * in m_scelto, which starts as the initial font and changes only on acceptance.
 */
#include "CDialogoFont.h"

CDialogoFont::CDialogoFont(const QFont& iniziale, QWidget* pParent) : QFontDialog(iniziale, pParent), m_scelto(iniziale)
{
    setWindowTitle(caption());
}

QString CDialogoFont::caption() const
{
    return QStringLiteral("Carattere");
}

QString CDialogoFont::transcriptText() const
{
    return m_scelto.family() + QStringLiteral(", ") + QString::number(m_scelto.pointSizeF());
}

int CDialogoFont::execInteractive()
{
    const int nRisultato = exec();
    if (nRisultato == QDialog::Accepted)
        m_scelto = selectedFont();
    return nRisultato;
}

int CDialogoFont::applyAnswer(const platform::DialogAnswer& answer)
{
    if (answer.button != platform::Answer::Ok) {
        reject();
        return result();
    }
    // Parsing works on a copy, so a description QFont cannot read cancels the dialog and leaves
    // m_scelto as it was.
    QFont font = m_scelto;
    if (answer.hasText && !font.fromString(answer.text)) {
        reject();
        return result();
    }
    m_scelto = font;
    setCurrentFont(font);
    accept();
    return result();
}
