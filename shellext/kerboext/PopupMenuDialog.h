#pragma once

#include "HostedContextMenu.h"
#include "UiService.h"

// The submenu shown as a popup menu at the pointer, with its pictures and help texts. Without
// a person, the answer "testo:TEXT" picks the item with that text; anything else picks none.
class PopupMenuDialog final : public platform::ModalDialog {
public:
    static constexpr int noChoice = -1;

    PopupMenuDialog(QString caption, QList<HostedContextMenu::Entry> entries);

    QString caption() const override { return m_caption; }
    // The items' texts, one a line.
    QString transcriptText() const override;
    // The offset of the item picked, or noChoice.
    int execInteractive() override;
    int applyAnswer(const platform::DialogAnswer& answer) override;

private:
    QString m_caption;
    QList<HostedContextMenu::Entry> m_entries;
};
