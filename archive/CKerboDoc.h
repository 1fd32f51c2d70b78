#pragma once

#include "CEsitoOperazione.h"
#include "CRigheLista.h"

#include <QList>
#include <QString>
#include <QStringList>

#include "ArchiveModes.h"
#include "NameEncoding.h"

#include <cstdint>
#include <memory>

namespace zip {
class Archive;
class VolumeProvider;
struct EntryInfo;
struct RecoveryReport;
}  // namespace zip

class CCopieInModifica;
class IFinestraArchivio;
class IInterazioneOperazione;

// The archive document: one open archive with its path, file attributes, the current folder
// inside it, the password typed for it and two size totals. Every archive operation works
// through it and returns what it did; the operations catch every failure of the ZIP layer
// themselves. The classic window, the verb lines and the wizard call the same operations;
// their questions and progress go through the front end's IInterazioneOperazione.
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

    // Where the operations ask their questions and show their progress (not owned). Until a
    // front end gives its own, the program's default: the one it installed (not owned; a program
    // with windows installs CInterazioneUi's), else CInterazioneSenzaFinestre's, which shows none.
    void ImpostaInterazione(IInterazioneOperazione* pInterazione);
    IInterazioneOperazione& Interazione() const;
    static void ImpostaInterazionePredefinita(IInterazioneOperazione* pInterazione);

    // --- The archive file ----------------------------------------------------------------------
    // Where the disks of a multi-disk set are written and read (the drive A:); by default the
    // archive's own path.
    void ImpostaVolumi(std::shared_ptr<zip::VolumeProvider> pVolumi);
    // The library's open in one of its four modes; a spanned set gets the disk prompts. A path on
    // the drive A: goes through the drive: an existing archive is read from a copy of the disk in
    // the drive, read-only, and a new one is a multi-disk archive written disk by disk.
    int ApriZip(const QString& strPercorso, zip::OpenMode modo, std::uint64_t nDimensioneVolume = 0);
    // Lets the library go of an archive it failed to open, writing nothing.
    void LasciaZip();
    // Takes the opened archive as the document's: its path, its title, the floppy flag.
    void Attacca(const QString& strPercorso);
    // False when the library failed to close: what was pending may be lost.
    bool ChiudiZip(bool bDopoErrore);
    // Opens the archive file again at its path (after a copy, a move or a rename of it).
    bool Riapri();
    // After the archive file moved or got a new name: the path, the title and the list of open
    // archives follow it.
    void CambiaPercorso(const QString& strNuovo);
    // Writes what is pending, gives the file its attributes back, leaves the window's list; false
    // when what was pending could not be written (the caller says so: CMotivoErrore).
    bool Chiudi();
    // The library still holds the archive open (after a failed extraction, for example).
    bool ZipAncoraAperto() const;

    bool ZipAperto() const { return m_bZipAperto; }
    // The document is marked failed (after an operation closed its archive) or open again.
    void SegnaAperto(bool bAperto) { m_bZipAperto = bAperto; }
    const QString& Percorso() const { return m_strPercorso; }
    void ImpostaPercorso(const QString& strPercorso) { m_strPercorso = strPercorso; }
    const QString& Titolo() const { return m_strTitolo; }
    void ImpostaTitolo(const QString& strTitolo) { m_strTitolo = strTitolo; }
    // The archive the library holds, as Kerbo names it ("A:\pacco.zip" for one on the floppy).
    QString PercorsoZip() const;
    // The file's read-only attribute, or a file this user may not write (another user's, one on a
    // read-only disk), or an archive read back from its damaged state: either way no change can
    // reach it.
    bool SolaLettura() const { return (m_dwAttributi & AttributoSolaLettura) != 0 || m_bNonScrivibile || Recuperato(); }
    // The attributes the file is given back at the close (read from it when it is opened).
    void ImpostaAttributi(std::uint32_t dwAttributi) { m_dwAttributi = dwAttributi; }
    bool SuFloppy() const { return m_bSuFloppy; }
    static bool PercorsoSuFloppy(const QString& strPercorso);
    zip::MultiDisk ModoDischi() const;
    // An existing multi-disk or split set, which no change can reach.
    bool SuPiuDischi() const;

    // --- Damaged archives ------------------------------------------------------------------------
    // The ZIP layer's cause of the last open that failed; 0 after one that succeeded.
    int CausaApertura() const { return m_nCausaApertura; }
    // A failed open whose cause may be damage that reading the entries' own headers gets past: the
    // end record or the central directory missing, cut or wrong.
    static bool ForseDanneggiato(int nCausaZip);
    enum class EsitoRecupero {
        Riuscito,     // open, read-only, on the entries found (there may be none)
        NonZip,       // the file holds no record of a ZIP archive at all
        Illeggibile,  // the file could not be read
        Annullato,    // the person pressed "Annulla"
    };
    // Opens the archive at strPercorso from its entries' local headers, read-only, each entry's data
    // checked (encrypted ones with the password the document holds); the scan's progress and
    // "Annulla" go through the interaction.
    EsitoRecupero ApriRecuperando(const QString& strPercorso);
    // The archive was opened by ApriRecuperando.
    bool Recuperato() const { return m_bRecuperato; }
    // What that found; null for an archive opened the ordinary way.
    const zip::RecoveryReport* Recupero() const;
    // Writes the entries found into a new archive at strBersaglio (replacing a file there, never
    // the damaged one). Done: the names saved; failures: the entries lost and why. Cancelled, it
    // leaves nothing behind; interrupted with the reason when the copy could not be written.
    CEsitoOperazione ScriviCopiaRiparata(const QString& strBersaglio);
    // Replaces the data of the entry with the file strFile in place, crash-safely, its method and
    // encryption kept (with the document's password), every other entry byte for byte; the totals
    // follow. Done: the entry's name; "Annulla" leaves the archive as it was. Refused (false) for
    // an archive that takes no change.
    CEsitoOperazione AggiornaVoce(int nIndice, const QString& strFile);

    // --- Password --------------------------------------------------------------------------------
    const QString& Password() const { return m_strPassword; }
    void ImpostaPassword(const QString& strPassword) { m_strPassword = strPassword; }
    bool ApplicaPassword();
    // Asks for the password of this archive (dialog 183, with its note).
    bool ChiediPassword();

    // --- Names that do not say their code page ---------------------------------------------------
    // The choice for this archive: taken at every open from CCodificaNomi, changed by the command
    // "Codifica dei nomi…". Setting it reads the open archive's names again at once.
    zip::NameEncoding CodificaNomi() const { return m_codificaNomi; }
    void ImpostaCodificaNomi(zip::NameEncoding codifica);
    // How those names are read now (the code page found, for the automatic choice).
    zip::NameEncoding CodificaNomiInUso() const;

    // --- Entries -------------------------------------------------------------------------------
    int NumeroFile() const;
    // The entry's information, valid until the archive changes; null for an index out of range.
    const zip::EntryInfo* Voce(int nIndice) const;
    // The entry's stored name with "\" between folders; empty for an index out of range.
    QString NomeVoce(int nIndice) const;
    bool IsCartella(int nIndice) const;
    // The indexes of the entries whose names begin with the folder path ("docs\img\").
    QList<int> VociSotto(const QString& strCartella) const;
    void CalcolaTotali(bool bAzzera);
    std::uint64_t TotaleOriginale() const { return m_nTotaleOriginale; }
    std::uint64_t TotaleCompresso() const { return m_nTotaleCompresso; }
    // The entries that are files, not folder entries, as the totals last counted them.
    int FileNelloZip() const { return m_nFileNelloZip; }

    // --- Navigation: the folder the list shows ---------------------------------------------------
    const QString& CartellaCorrente() const { return m_strCartellaCorrente; }
    // The folder ("docs\" or empty for the root) and its sub-folders' names.
    void ImpostaCartellaCorrente(const QString& strCartella, const QStringList& aSottoCartelle = {});
    const QStringList& SottoCartelle() const { return m_aSottoCartelle; }
    int NumeroSottoCartelle() const { return m_nSottoCartelle; }
    void AzzeraSottoCartelle() { m_nSottoCartelle = 0; }
    bool InCartella(const QString& strNome, const QString& strCartella) const;
    QString NomeBase(const QString& strNome, bool bTogli) const;

    // The folders of the entries, in the order they first occur ("docs\", "docs\img\"): those
    // that hold files and those that folder entries name.
    QStringList Cartelle() const;
    // For each name pattern of the files (what their type depends on, CTipiFile::Modello), the
    // first file name that has it, in order of first appearance.
    QStringList NomiPerModello() const;
    // The rows of the list: the current folder (tree mode) or every file (flat mode).
    CRigheLista CostruisciRighe(bool bModoAlbero) const;

    // --- The classic window ------------------------------------------------------------------
    IFinestraArchivio* Finestra() const { return m_pFinestra; }
    void ImpostaFinestra(IFinestraArchivio* pFinestra) { m_pFinestra = pFinestra; }
    // Where the window watches the copies its entries were opened in (not owned); null without
    // a window.
    CCopieInModifica* CopieInModifica() const { return m_pCopie; }
    void ImpostaCopieInModifica(CCopieInModifica* pCopie) { m_pCopie = pCopie; }

    // --- Extraction ----------------------------------------------------------------------------
    // Every entry with its stored path. bDomande: the overwrite question for a target that
    // exists (without it the target is replaced). Done: the paths written. The progress and the
    // person's "Annulla" go through the interaction: a cancelled extraction keeps the entries it
    // finished and says it was cancelled.
    CEsitoOperazione EstraiTutto(const QString& strDestinazione, bool bDomande);
    // The entries given, with their paths below the current folder, as EstraiTutto. After a
    // failure of the archive that stopped it the document is marked failed.
    CEsitoOperazione EstraiSelezionati(const QList<int>& aFile, const QList<int>& aContenutoCartelle,
                                       const QString& strDestinazione, const QString& strSottocartella, bool bDomande);
    // One entry by its last name component; the caller catches the library's failures.
    bool EstraiFile(int nIndice, const QString& strDestinazione);

    // --- Adding ---------------------------------------------------------------------------------
    // Adds the files at the deflate level nLivello and writes the change. Done: the disk paths
    // added; failures: the files that could not be read, and why. A failure of the library
    // interrupts it, closing the archive; the person's "Annulla" leaves the archive as it was.
    // Refused (false) for a read-only archive or a multi-disk set.
    CEsitoOperazione AggiungiFile(const QStringList& aPercorsi, bool bMantieniPercorso, const QString& strBase,
                                  int nLivello);
    // Adds the entries of another archive, extracted into a folder of strCartellaTemporanea.
    // Done: the files of the other archive as they were added.
    CEsitoOperazione UnisciZip(const QString& strAltroZip, const QString& strCartellaTemporanea, int nLivello);
    // What an extraction wrote that an add takes back to make the same entries: its files, and
    // the folders it made that hold nothing.
    static QStringList DaRiaggiungere(const CEsitoOperazione& estratti);
    // What the folder recipe adds for a folder: the files below it, sub-folders first, and each
    // folder that gives no entry otherwise (an empty one). Linked folders and folders that cannot
    // be read go to pSaltati.
    static QStringList FileDellaCartella(const QString& strCartella, QStringList* pSaltati = nullptr);
    // Adds a whole folder: its files and empty folders, named after the folder below the current
    // folder, or with bPercorsoCompleto by their full paths. What was skipped is among the failures.
    CEsitoOperazione AggiungiCartella(const QString& strCartella, int nLivello, bool bPercorsoCompleto = false);

    // --- Delete, test, comments, find ----------------------------------------------------------
    // Removes exactly these entries and writes the change (done: their names); interrupted, with
    // the archive closed, when the library failed; the person's "Annulla" leaves the archive as it
    // was. Entries are never chosen by name: names may repeat, in any letter case. Refused (false)
    // for a read-only archive or a multi-disk set.
    CEsitoOperazione EliminaIndici(const QList<int>& aIndici);
    // True when the entry decompresses to its size and CRC; raises what the library raises.
    bool VerificaFile(int nIndice);
    // Tests the entries one after the other off the window's thread. Done: the names that are
    // sound; failures: the others, and why; after "Annulla" the entries not reached are neither.
    CEsitoOperazione VerificaVoci(const QList<int>& aIndici);
    QString CommentoZip() const;
    QString CommentoFile(int nIndice) const;
    // False when the archive refused the change (read-only, a multi-disk set) or it could not be
    // written (the archive then stays as it was).
    bool ImpostaCommentoZip(const QString& strTesto);
    bool ImpostaCommentoFile(int nIndice, const QString& strTesto);
    bool TrovaFile(const QString& strModello, QStringList& aNomi, QList<int>& aIndici) const;

    // --- Self-extracting file ------------------------------------------------------------------
    // Writes the stub, the suggested folder and the whole archive into one program (an empty
    // output path: NomeAutoscompattante), with the archive's offsets counted from the start of the
    // program. The archive is closed meanwhile, so that the copy holds every change, and reopened;
    // true when the file was written whole (replacing one of that name only then) and the archive
    // reopened. An archive with AES entries is refused.
    bool CreaAutoscompattante(const QString& strFileUscita, const QString& strCartella);
    // Entries the self-extractor cannot read: it knows the traditional encryption only.
    bool HaVociAes() const;
    // The archive's path less its last four characters (".zip"), followed by ".exe".
    static QString NomeAutoscompattante(const QString& strPercorsoZip);

private:
    friend class CEstrazione;

    std::unique_ptr<zip::Archive> NuovoArchivioZip();
    int ApriSuFloppy(const QString& strPercorso, zip::OpenMode modo, std::uint64_t nDimensioneVolume);
    // Gives zip the drive's volumes for the archive at strPercorso on A: and returns a local copy
    // of its file on the disk now in the drive: the whole archive, or the last disk of a set,
    // whose directory asks for the other disks as they are read. Empty when the disk gives none.
    static QString CopiaDalFloppy(zip::Archive& zip, const QString& strPercorso);
    // The first encrypted entry met without a password asks for it; the library gets the
    // answer whatever the dialog's outcome.
    void ChiediPasswordSeManca(const zip::EntryInfo& info);
    // After a failure inside the library: drops a half-written entry, marks the document failed.
    void AbbandonaDopoErrore();
    // The add's failure inside the library: the archive closed, the document marked failed.
    CEsitoOperazione GuastoNellAggiunta();
    bool ScriviSubito();

    std::unique_ptr<zip::Archive> m_pZip;
    // The archive on the drive A: the library holds, read from a copy or written disk by disk;
    // empty when it holds a file of the hard disk.
    QString m_strPercorsoFloppy;
    IInterazioneOperazione* m_pInterazione = nullptr;
    bool m_bZipAperto = false;
    std::uint32_t m_dwAttributi = AttributoNormale;
    bool m_bNonScrivibile = false;
    int m_nCausaApertura = 0;
    // The archive is read back from its damaged state (and opened again so).
    bool m_bRecuperato = false;
    QString m_strPercorso;
    QString m_strTitolo;
    QString m_strCartellaCorrente;
    QStringList m_aSottoCartelle;
    int m_nSottoCartelle = 0;
    bool m_bSuFloppy = false;
    QString m_strPassword;
    zip::NameEncoding m_codificaNomi = zip::NameEncoding::automatic;
    // 64-bit: totals of large archives must not wrap or show as negative numbers.
    std::uint64_t m_nTotaleOriginale = 0;
    std::uint64_t m_nTotaleCompresso = 0;
    int m_nFileNelloZip = 0;
    // The window showing this document, if any.
    IFinestraArchivio* m_pFinestra = nullptr;
    CCopieInModifica* m_pCopie = nullptr;
};
