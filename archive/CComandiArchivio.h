#pragma once

#include "CElementoLista.h"

#include <QList>
#include <QString>
#include <QStringList>

class CKerboDoc;
class IVistaLista;

// The delete, test, comment, password and properties commands of the archive list: each acts on
// the selected rows, or on the whole archive when the command says so.
class CComandiArchivio {
public:
    CComandiArchivio(CKerboDoc& doc, IVistaLista& vista);

    void Elimina();
    // A cut of the selected rows: the entries behind them, and the folder rows' paths.
    struct Taglio {
        QList<int> aIndici;
        QStringList aCartelle;  // with a trailing "\"
    };
    // The entries a cut takes, after its question; false when the person said no.
    bool ChiediTaglio(Taglio& taglio) const;
    // The entries of a cut that were pasted elsewhere leave the archive: the delete without
    // its question and, when it worked, without a message; a folder of the cut left empty goes
    // from the tree.
    void EliminaTagliati(const Taglio& taglio);
    void Verifica();
    void Commento();
    void Password();
    void Proprieta();

private:
    // The selected rows as entries: file rows by index, folder rows by every entry below them.
    struct Selezione {
        QList<int> aFile;
        QList<int> aContenuto;
        QStringList aCartelle;  // the folder rows' paths, with a trailing "\"
    };
    Selezione Raccogli(const QList<CElementoLista>& aRighe) const;
    // The entries to delete; an entry whose information cannot be read gets strErrore in aErrori.
    void AggiungiIndici(const QList<int>& aDaSelezione, const QString& strErrore, QList<int>& aIndici,
                        QStringList& aErrori) const;

    void AggiornaDopoEliminazione(const QStringList& aCartelle, bool bCartellaCorrente);
    // After the current folder went: its parents that no longer hold any file go too.
    void RimuoviCartelleVuote(const QString& strCartella);

    CKerboDoc& m_doc;
    IVistaLista& m_vista;
};
