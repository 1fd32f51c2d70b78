#pragma once

#include "CElementoLista.h"

#include <QList>
#include <QString>

// The archive list of a window, with the folder tree beside it, as the archive commands see
// them: the selection, and what must be refreshed after a change. The classic window provides
// it; tests provide their own.
class IVistaLista {
public:
    virtual ~IVistaLista() = default;

    // The selected rows, in ascending row order.
    virtual QList<CElementoLista> RigheSelezionate() const = 0;
    virtual int NumeroRighe() const = 0;
    // The sub-folder the tree's extract command sets for the next extraction.
    virtual QString Sottocartella() const = 0;
    virtual void AzzeraSottocartella() = 0;
    // Rebuilds the rows from the archive.
    virtual void AggiornaLista() = 0;
    // True in the tree mode, false in the flat mode.
    virtual bool ModoAlbero() const = 0;
    // Tree updates after adds and deletes: a folder path with "\" separators and a trailing "\".
    virtual void AggiungiPercorso(const QString& strCartella) = 0;
    virtual void RimuoviPercorso(const QString& strCartella) = 0;
    virtual void AggiornaAlbero() = 0;
    // Files dropped on the list are refused while a dialog of the add command is open.
    virtual void AccettaDrop(bool bAccetta) = 0;
    // The window holding the list closes (after a failed delete).
    virtual void ChiudiFinestra() = 0;
};
