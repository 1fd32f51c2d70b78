#pragma once

#include "COperazioneAggiunta.h"

#include <QStringList>

class CKerboDoc;
class CKerboView;

// Files and folders dropped or pasted onto an archive window, added to the folder its list
// shows: files by their names, folders with everything below them, a single archive merged
// instead when the person wants it; then one report for the whole receipt.
class CRiceviFile {
public:
    CRiceviFile(CKerboDoc& doc, CKerboView& lista) : m_doc(doc), m_lista(lista) {}

    // bAccettati: whether the list took the files when they came. True when every file and
    // folder went in.
    bool Esegui(const QStringList& aPercorsi, bool bAccettati);

private:
    // The drop onto its own archive, a read-only archive, a multi-disk set; true when refused.
    bool Rifiutato(bool bAccettati) const;
    CEsitoOperazione Aggiungi(const COperazioneAggiunta::Richiesta& richiesta) const;
    // False when the merge failed.
    bool Unisci(const QString& strAltroZip);
    void AggiungiFile(const QStringList& aFile);
    void AggiungiCartelle(const QStringList& aCartelle);
    void Registra(const CEsitoOperazione& esito);
    void Riferisci() const;
    void Concludi();

    CKerboDoc& m_doc;
    CKerboView& m_lista;
    bool m_bFallito = false;
    bool m_bInterrotto = false;
    bool m_bAnnullato = false;
    QStringList m_aNonLetti;
};
