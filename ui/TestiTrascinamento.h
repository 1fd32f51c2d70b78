#pragma once

#include <QString>

// The string table texts of drag and drop and the clipboard, by what they say.
namespace TestiTrascinamento {

enum Testo : int {
    OperazioneRiuscita = 61217,
    AggiuntaFallita = 61218,
    AggiuntaRiuscita = 61219,
    TitoloAggiuntaImpossibile = 61233,
    DomandaUnire = 61236,
    TitoloUnire = 61237,
    ZipSuPiuDischi = 61278,
    TitoloOperazioneImpossibile = 61279,
    FileNonAccessibili = 61325,
    TitoloNonAccessibili = 61326,
    UnioneFallita = 61327,
    TitoloErrore = 61328,
    StessoZip = 61340,
    TitoloDragDrop = 61341,
    FileNonAggiunti = 61342,
};

QString Stringa(Testo nTesto);

}  // namespace TestiTrascinamento
