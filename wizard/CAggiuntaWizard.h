#pragma once

#include <QStringList>

class CKerboDoc;

// Choosing and adding files and folders, as the create and add tasks share it: the file dialog
// with its "Salva il percorso originale" check box, the merge question for a single archive, and the
// add or merge under the wait dialog. An archive spread over several disks takes nothing.
class CAggiuntaWizard {
public:
    struct Risultato {
        bool bSuPiuDischi = false;  // refused before the dialog
        bool bScelti = false;       // files were chosen
        bool bRiuscito = false;     // the add or merge succeeded
        QStringList aNonLetti;      // the files that could not be read
    };

    static Risultato AddFiles(CKerboDoc& doc);
};
