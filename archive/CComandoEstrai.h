#pragma once

#include "CEsitoOperazione.h"

#include "CElementoLista.h"

#include <QList>
#include <QString>

class CKerboDoc;
class IVistaLista;

// The archive list's extract command: asks for the destination and for what to extract (every
// entry, or the selected rows, which are preselected when there are some), remembers the
// destination among the recent extraction folders and extracts, with the wait dialog and the
// progress bar around it.
class CComandoEstrai {
public:
    CComandoEstrai(CKerboDoc& doc, IVistaLista& vista);

    // What the extraction did; not done when the dialog was cancelled.
    CEsitoOperazione Esegui();

    // The entries behind selected rows: file rows by index, folder rows by every entry whose
    // name begins with the folder's path (directory entries and deeper folders included).
    static void IndiciDelleRighe(const CKerboDoc& doc, const QList<CElementoLista>& aRighe, QList<int>& aFile,
                                 QList<int>& aContenutoCartelle);

private:
    // False when cancelled; bSelezionati: "File selezionati" was chosen.
    bool ChiediDestinazione(QString& strDestinazione, int nSelezionati, bool& bSelezionati) const;

    CKerboDoc& m_doc;
    IVistaLista& m_vista;
};
