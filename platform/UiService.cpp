/*
 * Translates between answer words and DialogAnswer values, and keeps the process-wide pointer
 * through which callers reach the service in use. Reading tests the prefixes with verbatim values
 * before it strips a check box suffix, and writing tests the filled members in the same order.
 * Both directions share the prefix constants and the button table, so a word changed there changes
 * for both. The pointer is not owned: an installed service must stay alive until setCurrent
 * replaces it.
 */
#include "UiService.h"

#include <array>
#include <memory>

namespace platform {

namespace {

struct ButtonWord {
    Answer button;
    const char* word;
};

constexpr std::array<ButtonWord, 6> buttonWords{{
    {Answer::Ok, "ok"},
    {Answer::Yes, "si"},
    {Answer::No, "no"},
    {Answer::Cancel, "annulla"},
    {Answer::YesToAll, "si-tutti"},
    {Answer::NoToAll, "no-nessuno"},
}};

constexpr QLatin1String textPrefix("testo:");
constexpr QLatin1String pathPrefix("percorso:");
constexpr QLatin1String diskPrefix("disco:");
constexpr QLatin1String linkPrefix("collegamento:");
constexpr QLatin1String cancelWord("interrompi");
constexpr QLatin1String checkBoxOn(" casella:1");
constexpr QLatin1String checkBoxOff(" casella:0");
constexpr QLatin1Char pathSeparator('|');

UiService* installedService = nullptr;

}  // namespace

DialogAnswer answerFromWord(const QString& word)
{
    DialogAnswer answer;
    if (word.startsWith(textPrefix)) {
        // The value is taken verbatim: a password may well end in " casella:1".
        answer.button = Answer::Ok;
        answer.text = word.mid(textPrefix.size());
        answer.hasText = true;
        return answer;
    }
    // A bare "disco:" falls through and ends as Cancel; wordFromAnswer likewise knows a disk
    // answer only by a non-empty diskImage.
    if (word.startsWith(diskPrefix) && word.size() > diskPrefix.size()) {
        // An image path is taken verbatim too.
        answer.button = Answer::Ok;
        answer.diskImage = word.mid(diskPrefix.size());
        return answer;
    }
    if (word.startsWith(linkPrefix)) {
        answer.link = word.mid(linkPrefix.size());
        answer.hasLink = true;
        return answer;
    }
    if (word == cancelWord || word.startsWith(cancelWord + QLatin1Char(':'))) {
        bool number = true;
        const int percent = word == cancelWord ? 0 : word.mid(cancelWord.size() + 1).toInt(&number);
        // The bare word gives 0, "interrompi:250" gives 100 and "interrompi:abc" gives 0. The
        // result must not be negative, since -1 means that no cancel was asked for.
        answer.cancelAtPercent = number ? qBound(0, percent, 100) : 0;
        return answer;
    }
    QString rest = word;
    if (rest.endsWith(checkBoxOn) || rest.endsWith(checkBoxOff)) {
        answer.hasCheckBox = true;
        answer.checkBox = rest.endsWith(checkBoxOn);
        // Both suffixes have the same length, so one chop serves either: "si casella:0" leaves
        // "si" for the table below.
        rest.chop(checkBoxOn.size());
    }
    if (rest.startsWith(pathPrefix)) {
        answer.button = Answer::Ok;
        answer.paths = rest.mid(pathPrefix.size()).split(pathSeparator);
        return answer;
    }
    for (const ButtonWord& entry : buttonWords) {
        if (rest == QLatin1String(entry.word)) {
            answer.button = entry.button;
            return answer;
        }
    }
    // A fresh value drops a check box already read, so "forse casella:1" becomes a plain Cancel
    // with hasCheckBox false.
    return DialogAnswer{};
}

QString wordFromAnswer(const DialogAnswer& answer)
{
    if (answer.hasText)
        return textPrefix + answer.text;
    if (!answer.diskImage.isEmpty())
        return diskPrefix + answer.diskImage;
    if (answer.hasLink)
        return linkPrefix + answer.link;
    // Zero counts as a request too, so a bare "interrompi" is written back as "interrompi:0".
    if (answer.cancelAtPercent >= 0)
        return cancelWord + QLatin1Char(':') + QString::number(answer.cancelAtPercent);
    QString word;
    if (!answer.paths.isEmpty()) {
        word = pathPrefix + answer.paths.join(pathSeparator);
    } else {
        for (const ButtonWord& entry : buttonWords) {
            if (entry.button == answer.button)
                word = QLatin1String(entry.word);
        }
    }
    if (answer.hasCheckBox)
        word += answer.checkBox ? checkBoxOn : checkBoxOff;
    return word;
}

bool UiService::diskChangePrompt(const QString& caption, const QString& text, const DiskInserter&)
{
    // Any answer but OK gives false. The inserter is ignored here; a service that changes the disk
    // itself overrides this method.
    return messageBox(MessageIcon::None, caption, text, MessageButtons::OkCancel) == Answer::Ok;
}

UiService& UiService::current()
{
    if (installedService)
        return *installedService;
    // A program that installed no service has nobody to answer; the real dialogs are for the
    // programs with windows to install, so one without them never loads the window system.
    static const std::unique_ptr<UnattendedUiService> nobody(UnattendedUiService::forHeadlessRun());
    return *nobody;
}

void UiService::setCurrent(UiService* service)
{
    installedService = service;
}

}  // namespace platform
