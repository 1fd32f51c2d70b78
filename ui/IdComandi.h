/*
 * Holds one distinct number per command, so that a handler's command table, which runs the first
 * row listing a number, can tell them all apart. The enum is unscoped with int beneath, so the
 * names pass as the int nComando of IGestoreComandi without a cast.
 */
#pragma once

// The command numbers of the menus, the toolbar and the accelerators.
namespace IdComandi {

enum : int {
    // File
    Nuovo = 57600,
    Apri = 57601,
    Chiudi = 57602,
    Salva = 57603,
    SpostaZip = 32782,
    CopiaZip = 32783,
    RinominaZip = 32784,
    EliminaZip = 32785,
    Wizard = 32822,
    Invia = 57612,
    // The recent files take sixteen numbers in a row, and just the two ends have names: 57616 + 4
    // = 57620 is the fifth. No other command may use a number between them.
    FileRecente1 = 57616,
    FileRecente16 = 57631,
    Esci = 57665,
    // Zip
    Estrai = 32772,
    // A number apart from Estrai; a row of CVociComandi can list both.
    EstraiBarra = 32790,
    Aggiungi = 32773,
    AggiungiBarra = 32789,
    Elimina = 32774,
    EliminaBarra = 32788,
    Guarda = 32775,
    Verifica = 32776,
    VerificaBarra = 32791,
    Commento = 32799,
    CreaAutoestro = 32802,
    SpostaFloppy = 32805,
    Proprieta = 32847,
    Ripara = 32865,
    // Modifica
    Indietro = 32841,
    Trova = 32786,
    Taglia = 57635,
    Copia = 57634,
    Incolla = 57637,
    SelezionaTutti = 32801,
    Annulla = 57643,
    // Visualizza
    BarraStrumenti = 59392,
    BarraStato = 59393,
    IconePiccole = 59408,
    IconeGrandi = 59409,
    Elenco = 59410,
    Dettagli = 59411,
    AllineaIcone = 59412,
    OrdinaNome = 32814,
    OrdinaCompressione = 32815,
    OrdinaDimensione = 32816,
    OrdinaCommento = 32817,
    OrdinaAttributi = 32818,
    OrdinaData = 32819,
    OrdinaTipo = 32820,
    Visualizza = 32811,
    CodificaNomi = 32860,
    // Finestra
    Sovrapponi = 57650,
    Affianca = 57651,
    RiquadroSuccessivo = 57680,
    RiquadroPrecedente = 57681,
    // Opzioni
    Configura = 32792,
    Password = 32800,
    // ?
    Guida = 57667,
    GuidaContesto = 57670,
    GuidaModalita = 57669,
    GuidaPredefinita = 57671,
    Trucchi = 32812,
    TrucchiIniziale = 32813,
    Informazioni = 57664,
};

}  // namespace IdComandi
