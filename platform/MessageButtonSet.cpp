/*
 * Turns a button set into its ordered answers and picks the one that closing the box stands for.
 */
#include "MessageButtonSet.h"

namespace platform {

QList<Answer> MessageButtonSet::answers() const
{
    switch (m_buttons) {
    case MessageButtons::Ok:
        return {Answer::Ok};
    case MessageButtons::OkCancel:
        return {Answer::Ok, Answer::Cancel};
    case MessageButtons::YesNo:
        return {Answer::Yes, Answer::No};
    case MessageButtons::YesNoCancel:
        return {Answer::Yes, Answer::No, Answer::Cancel};
    }
    // Keeps the list from being empty for a value outside the cases, since defaultAnswer takes the
    // first element unchecked.
    return {Answer::Ok};
}

Answer MessageButtonSet::closingAnswer() const
{
    const QList<Answer> set = answers();
    if (set.contains(Answer::Cancel))
        return Answer::Cancel;
    if (set.contains(Answer::No))
        return Answer::No;
    return Answer::Ok;
}

}  // namespace platform
