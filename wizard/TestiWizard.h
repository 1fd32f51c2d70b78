/*
 * Gives names to the string table numbers of the wizard's texts and declares the lookup that turns
 * one into its text.
 */
#pragma once

#include <QString>

// The string table texts the wizard shows, by what they say.
namespace TestiWizard {

// Each value goes to the string table unchanged as the lookup key, so it must stay equal to the
// text's number there.
enum Testo : int {
    TitoloCartellaEstrazione = 61222,
    RiprovaDirectory = 61223,
    ZipIlleggibile = 61224,
    DomandaUnire = 61236,
    TitoloUnire = 61237,
    ZipSuPiuDischi = 61278,
    EstraiMancaFile = 61287,
    EstraiMancaFile2 = 61288,
    EstraiMancaDir = 61289,
    EstraiMancaDir2 = 61290,
    EstraiNonEstratto = 61291,
    CreaMancaFile = 61293,
    CreaMancaFile2 = 61294,
    CreaZipVuoto = 61295,
    TitoloZipVuoto = 61296,
    SpostaMancaFile = 61299,
    SpostaNonSpostato = 61301,
    AggiungiMancaFile = 61309,
    AggiungiNessunFile = 61311,
    TitoloAttenzione = 61312,
    CreaNonCreato = 61324,
    MessaggioEstratto = 61346,
    MessaggioNonEstratto = 61347,
};

QString Stringa(Testo nTesto);

}  // namespace TestiWizard
