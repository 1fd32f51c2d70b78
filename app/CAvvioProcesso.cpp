/*
 * Answers, from the argument list and the environment alone, the questions that come before any
 * window: what was asked for, whether a person will see windows, and whether a screen exists for
 * them. Tipo and Interattivo read the stored arguments, while DisplayDisponibile reads only
 * environment variables and so needs no instance. The three text methods return complete blocks
 * with their line ends and print nothing themselves.
 */
#include "CAvvioProcesso.h"

#include "CommandLineInfo.h"
#include "UiService.h"
#include "VerbLine.h"

#include <QCoreApplication>

// The list must come without the program name, since Tipo compares its first element with the
// options.
CAvvioProcesso::CAvvioProcesso(QStringList argomenti) : m_aArgomenti(std::move(argomenti)) {}

CAvvioProcesso::Richiesta CAvvioProcesso::Tipo() const
{
    // An option counts only when it stands alone: "--help" gives Uso, but "--help a.zip" has two
    // arguments and goes on as Esegui, like an empty list.
    if (m_aArgomenti.size() != 1)
        return Richiesta::Esegui;
    const QString& strArgomento = m_aArgomenti.constFirst();
    if (strArgomento == QLatin1String("--help") || strArgomento == QLatin1String("-h"))
        return Richiesta::Uso;
    if (strArgomento == QLatin1String("--version"))
        return Richiesta::Versione;
    return Richiesta::Esegui;
}

bool CAvvioProcesso::Interattivo() const
{
    // Tested first, so an unattended run is not interactive even when its line is "?Apri?a.zip?".
    if (platform::UnattendedUiService::requestedByEnvironment())
        return false;
    // A line that is no verb line counts as interactive. Of the verb lines, "?Apri?a.zip?" has
    // "Apri" in field 0 and gives true, while "?Estrai?/tmp?a.zip?" has "Estrai" and gives false.
    const QString strRiga = CommandLineInfo::RigaGrezza(m_aArgomenti);
    return !platform::VerbLine::isVerbLine(strRiga) || platform::VerbLine::field(strRiga, 0) == QLatin1String("Apri");
}

bool CAvvioProcesso::DisplayDisponibile()
{
    // A variable that is set but empty counts as unset. Either one with a value settles the
    // matter, and the platform name below is not looked at.
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    // Qt accepts options after the plugin name, so only the part before the first colon is
    // compared: "linuxfb:fb=/dev/fb1" becomes "linuxfb" and gives true, "offscreen" gives false.
    // An unset variable yields an empty name and also gives false.
    const QString strPiattaforma = qEnvironmentVariable("QT_QPA_PLATFORM").section(QLatin1Char(':'), 0, 0);
    return !strPiattaforma.isEmpty() && strPiattaforma != QLatin1String("offscreen") &&
           strPiattaforma != QLatin1String("minimal");
}

QString CAvvioProcesso::TestoVersione()
{
    // KERBO_VERSIONE has to be defined as a quoted string literal, because QStringLiteral does not
    // take a number or a variable.
    return QStringLiteral("Lumvane Kerbo %1\n").arg(QStringLiteral(KERBO_VERSIONE));
}

QString CAvvioProcesso::TestoSenzaDisplay()
{
    return QStringLiteral("kerbo: nessuno schermo disponibile (DISPLAY e WAYLAND_DISPLAY non sono impostati), quindi\n"
                          "non è possibile mostrare le finestre di Lumvane Kerbo. Le righe di comando e le esecuzioni\n"
                          "senza persona funzionano anche così: \"kerbo --help\" le descrive.\n");
}

QString CAvvioProcesso::TestoUso()
{
    // One string made of adjacent literals: an added line needs its own \n or it runs into the
    // next one, and the columns are aligned by hand with spaces. The verbs, encodings and answer
    // words are only described here, so a change to what the program accepts has to be repeated in
    // this text.
    return QStringLiteral(
        "Uso: kerbo [--codifica=NOME] [ARCHIVIO.zip]\n"
        "     kerbo [--codifica=NOME] 'RIGA DI COMANDO'\n"
        "     kerbo --help | -h | --version\n"
        "\n"
        "Senza argomenti Kerbo apre il wizard o la finestra classica, come dicono le impostazioni.\n"
        "Con un archivio lo apre, in un Kerbo già aperto quando ce n'è uno.\n"
        "\n"
        "Una riga di comando è un elenco di campi, ognuno dopo un \"?\", con un \"?\" anche alla fine:\n"
        "il primo campo è il verbo, gli altri sono cartelle e file.\n"
        "  ?Estrai?CARTELLA?ARCHIVIO?                 estrae l'archivio nella cartella\n"
        "  ?EstraiPath?CARTELLA?ARCHIVIO?             come Estrai\n"
        "  ?SmartEstrai?CARTELLA?ARCHIVIO?            estrae togliendo la cartella comune a tutti i file\n"
        "  ?SmartEstraiPath?CARTELLA?ARCHIVIO?        come SmartEstrai\n"
        "  ?EstraiScegli?ARCHIVIO?                    chiede la cartella, poi estrae\n"
        "  ?EstraiTutti?CARTELLA?ARCHIVIO?...?        estrae uno dopo l'altro più archivi nella cartella\n"
        "  ?Archivia?CARTELLA?ELEMENTO?...?           chiede il nome del nuovo archivio e vi mette\n"
        "                                             i file e le cartelle dati, presi da CARTELLA\n"
        "  ?ArchiviaPath?CARTELLA?NOME?ELEMENTO?...?  crea CARTELLA/NOME con i file e le cartelle dati\n"
        "  ?ArchiviaPathInvia?CARTELLA?NOME?ELEMENTO?...?\n"
        "                                             come ArchiviaPath, poi lo invia per posta\n"
        "  ?Sposta2Floppy?ARCHIVIO?                   sposta l'archivio su uno o più floppy\n"
        "  ?Sposta2HD?ARCHIVIO?                       riporta sul disco un archivio che sta su floppy\n"
        "  ?Apri?ARCHIVIO?                            apre l'archivio\n"
        "  ?Ripara?ARCHIVIO?                          scrive accanto a un archivio danneggiato\n"
        "                                             \"NOME (riparato).zip\" con i file integri\n"
        "\n"
        "--codifica=NOME legge nella codifica NOME i nomi dei file che non dicono la loro\n"
        "(senza il flag UTF-8), in ogni archivio di questa esecuzione, invece di riconoscerla:\n"
        "UTF-8, CP437, CP850, CP852, CP866, CP1250, CP1251, CP1252, Shift-JIS, GBK, Big5,\n"
        "EUC-KR, o automatica.\n"
        "\n"
        "Esecuzioni senza persona (nessuna finestra sullo schermo):\n"
        "  KERBO_RISPOSTE=FILE       le risposte ai dialoghi, una per riga, usate in ordine:\n"
        "                            ok, si, no, annulla, si-tutti, no-nessuno, testo:VALORE,\n"
        "                            percorso:PERCORSO (o P1|P2) con \" casella:1\" facoltativo,\n"
        "                            collegamento:NOME, disco:IMMAGINE; nel dialogo\n"
        "                            \"Codifica dei nomi\" testo:CP866 sceglie la codifica\n"
        "  KERBO_TRASCRIZIONE=FILE   ogni dialogo mostrato, una riga:\n"
        "                            tipo<TAB>titolo<TAB>testo<TAB>risposta\n"
        "\n"
        "Stato di uscita di una riga di comando: 0 riuscita, 1 non riuscita o annullata,\n"
        "2 verbo sconosciuto o campi insufficienti.\n");
}
