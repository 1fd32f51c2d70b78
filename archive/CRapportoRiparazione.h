#pragma once

#include "UiService.h"

#include <QDialog>
#include <QString>

// The report of a repair: where the repaired copy was written and how many entries it saved,
// then every entry saved and every entry lost with its reason, in a list that scrolls.
class CRapportoRiparazione : public QDialog, public platform::ModalDialog {
    Q_OBJECT
public:
    // strRiepilogo: the lines above the list; strElenco: the list itself.
    CRapportoRiparazione(const QString& strRiepilogo, const QString& strElenco, QWidget* pParent = nullptr);

    QString caption() const override;
    QString transcriptText() const override;
    int execInteractive() override;
    int applyAnswer(const platform::DialogAnswer& answer) override;

private:
    QString m_strRiepilogo;
    QString m_strElenco;
};
