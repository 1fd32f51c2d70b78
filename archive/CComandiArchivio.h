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
