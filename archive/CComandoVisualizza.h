#pragma once

#include "CElementoLista.h"

#include <QList>
#include <QString>

class CKerboDoc;

// Opens entries without asking where to put them: each is extracted into the application's
// temporary folder, recorded for deletion at exit and opened with the program the desktop
// associates with it (the window then watches the copy, to put it back when the program saves
// it), or else shown in the built-in viewer. An installer ("Setup.exe", "Install.exe") is
// started instead after the whole archive was extracted beside it.
class CComandoVisualizza {
public:
    explicit CComandoVisualizza(CKerboDoc& doc);

    // The view command on the selected rows: file rows, then the entries below folder rows.
    void Esegui(const QList<CElementoLista>& aRighe);
    // Views these entries in this order.
    void Visualizza(const QList<int>& aIndici);

    // An entry whose last name component is "Setup.exe" or "Install.exe", in any case.
    static bool IsInstallatore(const QString& strNomeBase);
    // Extracts the whole archive into the temporary folder and opens the entry there.
    void Installa(int nIndice);

private:
    // Extracts one entry into the temporary folder; false after a failure (already reported).
    bool Estrai(int nIndice, const QString& strCartella);
    void Fallimento();
    // The copy of entry nIndice with the desktop's program, watched for the program's saves, or
    // else in the viewer.
    void Apri(const QString& strPercorso, const QString& strNome, int nIndice);

    CKerboDoc& m_doc;
};
