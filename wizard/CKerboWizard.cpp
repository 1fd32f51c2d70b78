#include "CKerboWizard.h"

CKerboWizard::CKerboWizard(QWidget* pParent) : QDialog(pParent)
{
    setWindowTitle(caption());
    resize(640, 480);
}

QString CKerboWizard::caption() const
{
    return QStringLiteral("Lumvane Kerbo Wizard");
}

QString CKerboWizard::transcriptText() const
{
    return {};
}

int CKerboWizard::execInteractive()
{
    return exec();
}

int CKerboWizard::applyAnswer(const platform::DialogAnswer& answer)
{
    if (answer.button == platform::Answer::Ok)
        accept();
    else
        reject();
    return result();
}
