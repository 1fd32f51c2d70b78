/*
 * Converts between a QFont with its colour and a rich-edit style character format, and stores that
 * format in the registry one value per field. DaFont followed by Scrivi saves a choice; Leggi
 * followed by Font and Colore brings it back. dwMask says which fields count and dwEffects holds
 * the on/off states, so a format read from an empty key leaves the base font's family, size and
 * effects alone.
 */
#include "CFormatoCarattere.h"

#include "Registry.h"

#include <cmath>

namespace {

using platform::Registry;
using platform::RegistryRoot;
using platform::RegistryValue;

// A twip is a twentieth of a point, so 12 points are stored as 240.
constexpr double twipPerPunto = 20.0;

// Pitch in the low bits, family in the high nibble, as the font's pitch-and-family byte.
enum : std::uint32_t {
    // One pitch bit and one family are combined with "or": a fixed-pitch modern font is 0x31.
    PassoFisso = 0x01,
    PassoVariabile = 0x02,
    FamigliaRomana = 0x10,
    FamigliaSvizzera = 0x20,
    FamigliaModerna = 0x30,
    FamigliaCorsiva = 0x40,
    FamigliaDecorativa = 0x50,
    // Cuts the pitch bits off before families are compared: 0x31 becomes 0x30.
    MascheraFamiglia = 0xF0,
};

// Reading also writes: a missing value is created as 0, so that after a first read the key holds
// each field. A value that exists but is not a number reads as 0 and is left as it is.
std::uint32_t LeggiNumero(Registry& registro, const QString& strNome)
{
    const auto valore = registro.value(RegistryRoot::CurrentUser, CFormatoCarattere::chiave, strNome);
    if (!valore) {
        registro.setValue(RegistryRoot::CurrentUser, CFormatoCarattere::chiave, strNome, RegistryValue::dword(0));
        return 0;
    }
    return valore->dwordValue().value_or(0);
}

// Creates a missing value as empty text, in the way LeggiNumero does for numbers.
QString LeggiTesto(Registry& registro, const QString& strNome)
{
    const auto valore = registro.value(RegistryRoot::CurrentUser, CFormatoCarattere::chiave, strNome);
    if (!valore) {
        registro.setValue(RegistryRoot::CurrentUser, CFormatoCarattere::chiave, strNome, RegistryValue::string({}));
        return {};
    }
    return valore->text();
}

void ScriviNumero(Registry& registro, const QString& strNome, std::uint32_t nValore)
{
    registro.setValue(RegistryRoot::CurrentUser, CFormatoCarattere::chiave, strNome, RegistryValue::dword(nValore));
}

std::uint32_t PassoEFamiglia(const QFont& font)
{
    std::uint32_t nFamiglia = 0;
    switch (font.styleHint()) {
    case QFont::Serif:
        nFamiglia = FamigliaRomana;
        break;
    case QFont::SansSerif:
        nFamiglia = FamigliaSvizzera;
        break;
    // Both hints share one family, so TypeWriter is read back as Monospace.
    case QFont::Monospace:
    case QFont::TypeWriter:
        nFamiglia = FamigliaModerna;
        break;
    case QFont::Cursive:
        nFamiglia = FamigliaCorsiva;
        break;
    case QFont::Decorative:
        nFamiglia = FamigliaDecorativa;
        break;
    default:
        // Hints without a matching family leave it 0, which Suggerimento turns into AnyStyle.
        break;
    }
    return nFamiglia | (font.fixedPitch() ? PassoFisso : PassoVariabile);
}

QFont::StyleHint Suggerimento(std::uint32_t nPassoEFamiglia)
{
    switch (nPassoEFamiglia & MascheraFamiglia) {
    case FamigliaRomana:
        return QFont::Serif;
    case FamigliaSvizzera:
        return QFont::SansSerif;
    case FamigliaModerna:
        return QFont::Monospace;
    case FamigliaCorsiva:
        return QFont::Cursive;
    case FamigliaDecorativa:
        return QFont::Decorative;
    default:
        return QFont::AnyStyle;
    }
}

// COLORREF keeps red in the low byte.
std::uint32_t ColoreRgb(const QColor& colore)
{
    // Red 255, green 128 and blue 0 give 0x000080FF. Alpha is not kept.
    return static_cast<std::uint32_t>(colore.red()) | static_cast<std::uint32_t>(colore.green()) << 8 |
           static_cast<std::uint32_t>(colore.blue()) << 16;
}

}  // namespace

const QString CFormatoCarattere::chiave = QStringLiteral("SOFTWARE\\Lumvane\\Kerbo\\Font");

CFormatoCarattere CFormatoCarattere::Leggi()
{
    Registry& registro = Registry::shared();
    // The key has to be there before the reads, since they store defaults for missing values.
    registro.createKey(RegistryRoot::CurrentUser, chiave);
    CFormatoCarattere formato;
    formato.cbSize = LeggiNumero(registro, QStringLiteral("cbSize"));
    formato.dwMask = LeggiNumero(registro, QStringLiteral("dwMask"));
    formato.dwEffects = LeggiNumero(registro, QStringLiteral("dwEffects"));
    // Signed fields travel through the registry as unsigned 32-bit numbers: an offset of -20 is
    // stored as 0xFFFFFFEC and cast back to -20 here.
    formato.yHeight = static_cast<std::int32_t>(LeggiNumero(registro, QStringLiteral("yHeight")));
    formato.yOffset = static_cast<std::int32_t>(LeggiNumero(registro, QStringLiteral("yOffset")));
    formato.crTextColor = LeggiNumero(registro, QStringLiteral("crTextColor"));
    formato.bPitchAndFamily = LeggiNumero(registro, QStringLiteral("bPitchAndFamily"));
    formato.szFaceName = LeggiTesto(registro, QStringLiteral("szFaceName"));
    return formato;
}

// Each field is written whatever dwMask says, so no value of an earlier format survives beside the
// new ones.
void CFormatoCarattere::Scrivi() const
{
    Registry& registro = Registry::shared();
    ScriviNumero(registro, QStringLiteral("cbSize"), cbSize);
    ScriviNumero(registro, QStringLiteral("dwMask"), dwMask);
    ScriviNumero(registro, QStringLiteral("dwEffects"), dwEffects);
    ScriviNumero(registro, QStringLiteral("yHeight"), static_cast<std::uint32_t>(yHeight));
    ScriviNumero(registro, QStringLiteral("yOffset"), static_cast<std::uint32_t>(yOffset));
    ScriviNumero(registro, QStringLiteral("crTextColor"), crTextColor);
    ScriviNumero(registro, QStringLiteral("bPitchAndFamily"), bPitchAndFamily);
    registro.setValue(RegistryRoot::CurrentUser, chiave, QStringLiteral("szFaceName"),
                      RegistryValue::string(szFaceName));
}

CFormatoCarattere CFormatoCarattere::DaFont(const QFont& font, const QColor& colore)
{
    CFormatoCarattere formato;
    formato.cbSize = dimensioneStruttura;
    // The mask names each effect even when it is off; otherwise Font could not tell "not bold"
    // from "not specified" and would keep a bold base font bold.
    formato.dwMask =
        Grassetto | Corsivo | Sottolineato | Barrato | MascheraOffset | MascheraFace | MascheraColore | MascheraAltezza;
    if (font.bold())
        formato.dwEffects |= Grassetto;
    if (font.italic())
        formato.dwEffects |= Corsivo;
    if (font.underline())
        formato.dwEffects |= Sottolineato;
    if (font.strikeOut())
        formato.dwEffects |= Barrato;
    // An invalid colour is recorded as automatic, and Colore gives an invalid colour back for it.
    if (colore.isValid())
        formato.crTextColor = ColoreRgb(colore);
    else
        formato.dwEffects |= ColoreAutomatico;
    // Qt returns -1 for a font sized in pixels. It becomes height 0, which Font ignores in favour
    // of the base size.
    const double dPunti = font.pointSizeF() > 0 ? font.pointSizeF() : 0.0;
    // Rounding keeps fractional sizes to the nearest twip: 10.5 points become 210 and are read
    // back as 10.5.
    formato.yHeight = static_cast<std::int32_t>(std::lround(dPunti * twipPerPunto));
    formato.bPitchAndFamily = PassoEFamiglia(font);
    formato.szFaceName = font.family();
    return formato;
}

// Starts from the base font and replaces only what the mask covers. An empty face name or a height
// of 0 or less is passed over even when masked, as neither describes a usable font.
QFont CFormatoCarattere::Font(const QFont& base) const
{
    QFont font(base);
    if ((dwMask & MascheraFace) && !szFaceName.isEmpty())
        font.setFamily(szFaceName);
    if ((dwMask & MascheraAltezza) && yHeight > 0)
        font.setPointSizeF(yHeight / twipPerPunto);
    if (dwMask & Grassetto)
        font.setBold((dwEffects & Grassetto) != 0);
    if (dwMask & Corsivo)
        font.setItalic((dwEffects & Corsivo) != 0);
    if (dwMask & Sottolineato)
        font.setUnderline((dwEffects & Sottolineato) != 0);
    if (dwMask & Barrato)
        font.setStrikeOut((dwEffects & Barrato) != 0);
    // Hint and pitch have no mask test, so they replace those of the base font in any case; a
    // format of zeros sets AnyStyle and variable pitch.
    font.setStyleHint(Suggerimento(bPitchAndFamily));
    font.setFixedPitch((bPitchAndFamily & PassoFisso) != 0);
    return font;
}

QColor CFormatoCarattere::Colore() const
{
    // An invalid QColor tells the caller that the format sets no colour of its own.
    if (!(dwMask & MascheraColore) || (dwEffects & ColoreAutomatico))
        return {};
    // Undoes ColoreRgb byte by byte: 0x000080FF gives red 255, green 128, blue 0.
    return QColor(static_cast<int>(crTextColor & 0xFF), static_cast<int>(crTextColor >> 8 & 0xFF),
                  static_cast<int>(crTextColor >> 16 & 0xFF));
}
