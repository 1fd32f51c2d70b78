#pragma once

#include "Testi.h"

#include <QString>

class CKerboDoc;
class IAggiornaFinestra;
class IVistaLista;

// The commands on the archive file as a whole: move, copy, rename, delete and send by mail.
// Each closes the archive before touching the file and, except delete, opens it again at its
// new place; the document then shows the file there.
class CComandiFileArchivio {
public:
    CComandiFileArchivio(CKerboDoc& doc, IVistaLista& vista, IAggiornaFinestra& finestra);

    void Sposta();
    void Copia();
    void Rinomina();
    void Elimina();
    // Mail with the archive attached; false when the mail client could not be reached.
    bool InviaPerPosta();
    // The send-by-mail command is enabled only with a mail client.
    static bool PostaDisponibile();
    // The folder chosen in the browser titled with that text, with a trailing "/"; empty when
    // cancelled.
    // strInizio: where the browser starts (empty: the home folder).
    static QString ScegliCartella(Testo::Id nTitolo, const QString& strInizio = {});

private:
    enum class Trasferimento { Sposta, Copia };
    // Move and copy share every step but the file operation and their texts.
    void Trasferisci(Trasferimento tipo);

    QString NomeArchivio() const;

    CKerboDoc& m_doc;
    IVistaLista& m_vista;
    IAggiornaFinestra& m_finestra;
};
