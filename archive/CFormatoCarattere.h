#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <cstdint>

// The text viewer's character format as the settings store keeps it, in the rich-edit
// character format's fields: effects and mask bits, height and offset in twips, the colour as
// 0x00BBGGRR, pitch and family, and the face name. It is kept under
// "SOFTWARE\Lumvane\Kerbo\Font" of the current user, one value per field.
struct CFormatoCarattere {
    // Mask and effect bits of the fields.
    enum : std::uint32_t {
        Grassetto = 0x00000001,
        Corsivo = 0x00000002,
        Sottolineato = 0x00000004,
        Barrato = 0x00000008,
        MascheraOffset = 0x10000000,
        MascheraFace = 0x20000000,
        MascheraColore = 0x40000000,
        ColoreAutomatico = 0x40000000,  // an effect bit: the text has the default colour
        MascheraAltezza = 0x80000000,
    };
    // The structure's size as the narrow-character format has it.
    static constexpr std::uint32_t dimensioneStruttura = 60;
    static const QString chiave;

    std::uint32_t cbSize = 0;
    std::uint32_t dwMask = 0;
    std::uint32_t dwEffects = 0;
    std::int32_t yHeight = 0;
    std::int32_t yOffset = 0;
    std::uint32_t crTextColor = 0;
    std::uint32_t bPitchAndFamily = 0;
    QString szFaceName;

    // Reads the setting; a missing key or value is created with 0 or the empty string.
    static CFormatoCarattere Leggi();
    // Writes every field.
    void Scrivi() const;

    // The format of a font and colour (an invalid colour: the default colour).
    static CFormatoCarattere DaFont(const QFont& font, const QColor& colore);
    // The font the format describes, over the fields the mask leaves to the base font.
    QFont Font(const QFont& base) const;
    // The text colour; invalid for the default colour or when the mask leaves it out.
    QColor Colore() const;

    bool operator==(const CFormatoCarattere&) const = default;
};
