#pragma once

#include "CElementoLista.h"

#include <QList>
#include <QString>
#include <QStringList>

class CKerboDoc;

// Rows of the archive list made into files the desktop can take, for a drag or the clipboard:
// their entries are extracted into a folder of their own inside the private temporary folder
// (recorded there, so they go when the program ends), and each row is offered as the file or
// the folder it became. A folder of its own per drag: what an earlier drag left behind must
// not come along with a folder of the same name.
class CPreparaDati {
public:
    explicit CPreparaDati(CKerboDoc& doc) : m_doc(doc) {}

    // aRighe: rows of the list's current folder (or of the flat list). strNodo: a folder name
    // of the tree to gather them in, offered as that one folder; empty to offer each row.
    // bAttesa: the wait dialog with "Annulla" (not while a drag holds the mouse). False when the
    // extraction failed (after its message) or was cancelled; true with no paths when the rows
    // name no entry.
    bool Prepara(const QList<CElementoLista>& aRighe, const QString& strNodo = {}, bool bAttesa = false);
    // For a cut: the entries go into this folder of the caller's (its owner removes it), not
    // one of the temporary folder's, and folder entries come too, so that an empty folder of
    // a folder row travels with the rest.
    void PerTaglio(const QString& strCartella) { m_strCartellaTaglio = strCartella; }
    // What to offer, in row order.
    const QStringList& Percorsi() const { return m_aPercorsi; }

private:
    // The rows' entries, and each row's path below the folder of the drag.
    void Raccogli(const QList<CElementoLista>& aRighe, QList<int>& aFile, QList<int>& aContenuto,
                  QStringList& aElementi) const;
    QString NuovaCartella() const;
    void Offerti(const QStringList& aScritti, const QString& strBase, const QStringList& aElementi);

    CKerboDoc& m_doc;
    QString m_strCartellaTaglio;
    QStringList m_aPercorsi;
};
