#pragma once

#include <QString>
#include <QStringList>

class CKerboDoc;
class IVistaLista;

// The add command of the archive list (32773): chooses files with CFileDialogEx, merges a
// single chosen archive when the person wants it, otherwise adds the files, then reports and
// refreshes the tree, the totals and the list.
class CComandoAggiungi {
public:
    CComandoAggiungi(CKerboDoc& doc, IVistaLista& vista);

    void Esegui();

private:
    bool ScegliFile(QStringList& aPercorsi, bool& bMantieniPercorso);
    bool VuoleUnire(const QStringList& aPercorsi) const;
    void Unisci(const QString& strAltroZip);
    void Aggiungi(const QStringList& aPercorsi, bool bMantieniPercorso);
    void MostraFallimenti(const QStringList& aFalliti) const;
    // Puts the folders of the entries from nPrimaVoce on into the folder tree.
    void AggiungiCartelleAlbero(int nPrimaVoce);
    void AggiornaVista();

    CKerboDoc& m_doc;
    IVistaLista& m_vista;
};
