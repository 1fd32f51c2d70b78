/*
 * Stands in for a password note when no window can be opened: the text is built from constants,
 * and an answer becomes an accepted or rejected code. An accepted answer with the box ticked also
 * writes the setting that DaMostrare reads, so both go through the same section and key and must
 * keep doing so.
 */
#include "CAvvertimentoPasswordSenzaFinestra.h"

#include "ProfileStore.h"

namespace {
const char* const titolo = "ATTENZIONE !";
const char* const righe[] = {
    "La password inserita rimarrà memorizzata fino al",
    "prossimo riavvio. Nel caso risultasse sbagliata o",
    "dovesse essere usata per un altro file potrà essere",
    "cambiata dal menù Opzioni->Password.",
};
const char* const testoCasella = "Non ripetere più questo messaggio";

const QString sezione = QStringLiteral("Impostazioni");
const QString voce = QStringLiteral("AvvertimentoPassword");
}  // namespace

bool CAvvertimentoPasswordSenzaFinestra::DaMostrare()
{
    return platform::ProfileStore().getProfileInt(sezione, voce, 0) == 1;
}

void CAvvertimentoPasswordSenzaFinestra::NonMostrarePiu()
{
    platform::ProfileStore().writeProfileInt(sezione, voce, 0);
}

QString CAvvertimentoPasswordSenzaFinestra::Didascalia()
{
    return QStringLiteral("Note sulla Password");
}

QString CAvvertimentoPasswordSenzaFinestra::Testo()
{
    QString strTesto = QString::fromUtf8(titolo);
    // The line feed goes before each line, so the title stands alone on top, the text has five
    // lines and no line feed is left at the end.
    for (const char* riga : righe)
        strTesto += QLatin1Char('\n') + QString::fromUtf8(riga);
    return strTesto;
}

QString CAvvertimentoPasswordSenzaFinestra::TestoCasella()
{
    return QString::fromUtf8(testoCasella);
}

QString CAvvertimentoPasswordSenzaFinestra::caption() const
{
    return Didascalia();
}

QString CAvvertimentoPasswordSenzaFinestra::transcriptText() const
{
    return Testo();
}

int CAvvertimentoPasswordSenzaFinestra::execInteractive()
{
    return applyAnswer(platform::DialogAnswer{});
}

int CAvvertimentoPasswordSenzaFinestra::applyAnswer(const platform::DialogAnswer& answer)
{
    // A refusal returns before the check box is looked at, so a box ticked together with another
    // button leaves the setting as it was.
    if (answer.button != platform::Answer::Ok && answer.button != platform::Answer::Yes)
        return platform::DialogRejected;
    if (answer.hasCheckBox && answer.checkBox)
        NonMostrarePiu();
    return platform::DialogAccepted;
}
