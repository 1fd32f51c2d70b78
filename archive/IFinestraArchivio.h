#pragma once

#include <QString>

class CKerboDoc;

// The archive window that shows one document, as the opening and creation sequences and the
// operations see it. The classic window provides one per archive; headless runs use none.
class IFinestraArchivio {
public:
    virtual ~IFinestraArchivio() = default;

    // True for the explorer-like layout with the folder tree, false for the flat list.
    virtual bool LayoutEsplora() const = 0;
    virtual void Mostra() = 0;
    virtual void Attiva() = 0;
    // Closes the window; its document is destroyed with it.
    virtual void Chiudi() = 0;
    // Builds the tree and the rows after the archive was attached.
    virtual void AggiornamentoIniziale() = 0;
    virtual void ImpostaTitolo(const QString& strTitolo) = 0;
};

// Creates a document with its window through the document template.
class IModelloDocumento {
public:
    virtual ~IModelloDocumento() = default;
    // The new document is owned by its window.
    virtual CKerboDoc* NuovoDocumento(IFinestraArchivio** ppFinestra) = 0;
    // The menu's seventh sort text for the layout of a new window.
    virtual void ImpostaSettimoOrdinamento(bool bEsplora) = 0;
    // "Sposta su Floppy" or "Sposta su Disco", by where the archive lies.
    virtual void ScambiaVoceFloppy(bool bSuFloppy) = 0;
};
