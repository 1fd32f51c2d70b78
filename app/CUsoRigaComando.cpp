/*
 * Answers the help and version options using only the C library, so it can run before any Qt
 * object exists. Gestisci takes the arguments as main receives them and tells the caller whether
 * the request has been dealt with; Uso supplies the help text.
 */
#include "CUsoRigaComando.h"

#include <cstdio>
#include <cstring>

#ifndef KERBO_VERSIONE
// Used when the build does not define the version; the program then prints "Lumvane Kerbo ?". A
// definition from the build has to be a string literal, because it is printed with %s.
#define KERBO_VERSIONE "?"
#endif

// The pieces form one literal that lives as long as the program, so the caller must not free it.
// Each line carries its own line end, the last one included, because fputs adds none. Escaped
// quotes take two characters here but one on screen, so columns that look shifted in the source
// line up when printed.
const char* CUsoRigaComando::Uso()
{
    return "Uso: kerbo [ARCHIVIO.zip]\n"
           "     kerbo '?VERBO?CAMPO1?CAMPO2?...?'\n"
           "     kerbo --help | --version\n"
           "\n"
           "Senza argomenti Kerbo apre il wizard o la finestra classica, come dicono le impostazioni;\n"
           "con il percorso di un archivio lo apre (in un Kerbo già avviato, se ce n'è uno).\n"
           "\n"
           "Righe di verbo (i campi sono separati da \"?\"; la riga inizia e finisce con \"?\"):\n"
           "  ?Apri?ARCHIVIO?                          apre l'archivio nella finestra classica\n"
           "  ?Estrai?CARTELLA?ARCHIVIO?               estrae tutto l'archivio nella cartella\n"
           "  ?EstraiPath?CARTELLA?ARCHIVIO?           come Estrai\n"
           "  ?SmartEstrai?CARTELLA?ARCHIVIO?          estrae togliendo la cartella comune a tutti i file\n"
           "  ?SmartEstraiPath?CARTELLA?ARCHIVIO?      come SmartEstrai\n"
           "  ?EstraiScegli?ARCHIVIO?                  chiede la cartella, poi estrae\n"
           "  ?EstraiTutti?CARTELLA?ARCHIVIO?...?      estrae più archivi nella stessa cartella\n"
           "  ?Archivia?CARTELLA?ELEMENTO?...?         chiede il nome del nuovo archivio, poi aggiunge\n"
           "  ?ArchiviaPath?CARTELLA?NOME.zip?ELEMENTO?...?\n"
           "                                           crea CARTELLA/NOME.zip con gli elementi\n"
           "  ?ArchiviaPathInvia?CARTELLA?NOME.zip?ELEMENTO?...?\n"
           "                                           come ArchiviaPath, poi lo allega a un messaggio\n"
           "  ?Sposta2HD?ARCHIVIO?                     sposta un archivio dai dischetti al disco\n"
           "  ?Sposta2Floppy?ARCHIVIO?                 sposta un archivio sui dischetti\n"
           "\n"
           "Esecuzioni senza persona davanti:\n"
           "  KERBO_RISPOSTE=FILE       le risposte ai dialoghi, una per riga: ok, si, no, annulla,\n"
           "                            si-tutti, no-nessuno, testo:VALORE, percorso:PERCORSO\n"
           "                            (percorso:P1|P2 per più file, seguito da \" casella:1\" per la\n"
           "                            casella di spunta), collegamento:NOME, disco:IMMAGINE\n"
           "  KERBO_TRASCRIZIONE=FILE   ogni dialogo mostrato, una riga per dialogo:\n"
           "                            tipo<TAB>titolo<TAB>testo<TAB>risposta\n"
           "Con una delle due variabili nessuna finestra compare sullo schermo.\n"
           "\n"
           "Stato di uscita di una riga di verbo: 0 il verbo è stato eseguito, 1 non è riuscito o è\n"
           "stato annullato, 2 verbo sconosciuto o campi insufficienti.\n";
}

// nUscita is written only when the result is true; otherwise the caller's value stays as it was.
bool CUsoRigaComando::Gestisci(int argc, char* argv[], int& nUscita)
{
    // argc counts the program name, so 2 means exactly one argument. "kerbo --help x" is left to
    // the caller, and argv[1] is not read when there is no argument.
    if (argc != 2)
        return false;
    // The whole argument must match, capitals included: "--Help" or "--help=1" is not taken.
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        // The text goes out as plain bytes, not as a format, so a percent sign added to it would
        // need no doubling.
        std::fputs(Uso(), stdout);
        nUscita = 0;
        return true;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("Lumvane Kerbo %s\n", KERBO_VERSIONE);
        nUscita = 0;
        return true;
    }
    return false;
}
