#pragma once

#include "UiService.h"

#include <QList>

namespace platform {

// The buttons of one message box set, which is their default and what closing the box gives.
class MessageButtonSet {
public:
    explicit MessageButtonSet(MessageButtons buttons) : m_buttons(buttons) {}

    // In the order shown; the first is the default.
    QList<Answer> answers() const;
    Answer defaultAnswer() const { return answers().constFirst(); }
    // Escape or the window's close button: Cancel, else No, else OK.
    Answer closingAnswer() const;
    bool contains(Answer answer) const { return answers().contains(answer); }

private:
    MessageButtons m_buttons;
};

}  // namespace platform
