#pragma once

#include "CElementoLista.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace zip {
class Archive;
}

class IFinestraArchivio;
class IModelloDocumento;

// The archive document: one open archive with its path, file attributes, the current folder
// inside it, the password typed for it and two size totals. Every archive operation works
// through it; the operations catch every failure of the ZIP layer themselves.
class CKerboDoc {
public:
    // Results of ApriZip.
    enum { Aperto = 0, DirectoryNonTrovata = -1, Fallito = 1 };
    // Windows file attribute bits, as the document keeps them.
    enum : std::uint32_t { AttributoSolaLettura = 0x01, AttributoNascosto = 0x02, AttributoNormale = 0x80 };

    CKerboDoc();
    virtual ~CKerboDoc();
    CKerboDoc(const CKerboDoc&) = delete;
    CKerboDoc& operator=(const CKerboDoc&) = delete;

    // --- The archive and its entries ---------------------------------------------------------
    int ApriZip(const QString& strPercorso, int nModo, std::uint64_t nDimensioneVolume = 0);
    void ChiudiZip(bool bDopoErrore);
    void CalcolaTotali(bool bAzzera);
    int NumeroFile() const;
    bool IsCartella(int nIndice) const;
    int ModoDischi() const;
    bool InCartella(const QString& strNome, const QString& strCartella) const;
    QString NomeBase(const QString& strNome, bool bTogli) const;
    QString PercorsoZip() const;
    bool ApplicaPassword();
    bool SolaLettura() const { return (m_dwAttributi & AttributoSolaLettura) != 0; }
    // The library still holds the archive open (after a failed extraction, for example).
    bool ZipAncoraAperto() const;

    // Folders derived from the entry names, in the order they first occur ("docs\", "docs\img\").
    QStringList Cartelle() const;
    // For each name pattern of the files (what their type depends on, CTipiFile::Modello), the
    // first file name that has it, in order of first appearance.
    QStringList NomiPerModello() const;
    // The rows of the list: the current folder (tree mode) or every file (flat mode).
    QList<CElementoLista> CostruisciRighe(bool bModoAlbero) const;

    // --- Opening, creating and closing in the classic window ---------------------------------
    // Opening an existing archive: activates its window when one shows it already.
    static bool ApriArchivio(const QString& strPercorso, IModelloDocumento& modello);
    // Creating a new archive after asking for its name.
    static bool NuovoArchivio(IModelloDocumento& modello);
    // Closing: writes what is pending and gives the file its attributes back.
    void Chiudi();

    // --- Extraction ----------------------------------------------------------------------------
    bool EstraiTutto(const QString& strDestinazione, bool bSilenzioso);
    bool EstraiSelezionati(const QList<int>& aFile, const QList<int>& aContenutoCartelle,
                           const QString& strDestinazione, const QString& strSottocartella,
                           bool bRegistra, bool bMessaggi);
    bool EstraiFile(int nIndice, const QString& strDestinazione);
    // Asks for the password of this archive (dialog 183, with its note).
    bool ChiediPassword();

    // --- Adding ---------------------------------------------------------------------------------
    bool AggiungiFile(const QStringList& aPercorsi, bool bMantieniPercorso, const QString& strBase,
                      bool bMessaggi);
    bool UnisciZip(const QString& strAltroZip, int* pPrimo = nullptr, int* pFine = nullptr);
    // The files below a folder, sub-folders first, as the folder recipe adds them.
    static QStringList FileDellaCartella(const QString& strCartella);
    // Adds a whole folder: its files, named after the folder, below the current folder.
    bool AggiungiCartella(const QString& strCartella, bool bMessaggi);

    // --- Delete, test, comments, find ----------------------------------------------------------
    void EliminaIndici(const QList<int>& aIndici);
    bool VerificaFile(int nIndice);
    QString CommentoZip() const;
    QString CommentoFile(int nIndice) const;
    void ImpostaCommentoZip(const QString& strTesto);
    void ImpostaCommentoFile(int nIndice, const QString& strTesto);
    bool TrovaFile(const QString& strModello, QStringList& aNomi, QList<int>& aIndici) const;

    // The read-only refusal (61321/61322); true when refused.
    bool RifiutaSolaLettura() const;

    // --- Self-extracting file ------------------------------------------------------------------
    // Writes the stub, the suggested folder and the whole archive into one program (an empty
    // output path: NomeAutoscompattante). The archive is closed meanwhile, so that the copy holds
    // every change, and reopened; true when the file was written and the archive reopened.
    bool CreaAutoscompattante(const QString& strFileUscita, const QString& strCartella);
    // The archive's path less its last four characters (".zip"), followed by ".exe".
    static QString NomeAutoscompattante(const QString& strPercorsoZip);

    // --- State ----------------------------------------------------------------------------------
    bool m_bAccettaDrop = true;
    std::unique_ptr<zip::Archive> m_pZip;
    bool m_bZipAperto = false;
    std::uint32_t m_dwAttributi = AttributoNormale;
    QString m_strPercorso;
    QString m_strCartellaCorrente;
    QStringList m_aSottoCartelle;
    int m_nSottoCartelle = 0;
    void* m_hNodoCorrente = nullptr;
    bool m_bProgresso = false;
    bool m_bSuFloppy = false;
    QString m_strPassword;
    // 64-bit: totals of large archives must not wrap or show as negative numbers.
    std::uint64_t m_nTotaleOriginale = 0;
    std::uint64_t m_nTotaleCompresso = 0;

    // The window showing this document, if any.
    IFinestraArchivio* m_pFinestra = nullptr;
    QString m_strTitolo;

    // A new archive object with the disk-change callback of the floppy moves.
    static std::unique_ptr<zip::Archive> NuovoArchivioZip();
    static bool PercorsoSuFloppy(const QString& strPercorso);

private:
    // A new document in a new shown window, with its archive object attached.
    static CKerboDoc* DocumentoInFinestra(IModelloDocumento& modello);
};
