#pragma once

class CKerboDoc;
class IVistaLista;

// The add command of the archive list (32773): the add use case's choice (files, or a single
// archive to merge), the add or the merge with its report, then the tree, the totals and the list.
class CComandoAggiungi {
public:
    CComandoAggiungi(CKerboDoc& doc, IVistaLista& vista);

    void Esegui();
    // Puts the folders of the entries from nPrimaVoce on into the folder tree (a drop's too).
    static void AggiungiCartelleAlbero(const CKerboDoc& doc, IVistaLista& vista, int nPrimaVoce);

private:
    void AggiornaVista();

    CKerboDoc& m_doc;
    IVistaLista& m_vista;
};
