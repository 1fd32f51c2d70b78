#pragma once

#include "Testi.h"
#include "UiService.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class CEsitoOperazione;
class CKerboDoc;
class IAggiornaFinestra;
class IVistaLista;

// Moves the document's archive between the hard disk and the drive A:. To the floppy, an archive
// whose compressed data fit on one disk is copied as it is; a larger one is extracted into the
// temporary folder and added back as a multi-disk archive written disk by disk. From the floppy,
// a multi-disk archive is rebuilt the same way as an ordinary archive in a chosen folder. The
// archive's old place is never touched: a failed move leaves the document showing it there.
//
// Two callers: the classic window's command, which resets the progress bar and leaves the
// document showing the archive at its new place; and the application's operations (the verbs,
// the wizard), which leave the document's floppy flag as it was, so that it tells where the
// archive was moved from.
class CSpostamentoFloppy {
public:
    // The compressed data that go onto one floppy as a plain copy.
    static constexpr std::uint64_t nLimiteFloppy = 1457499;
    // The room on a blank 1.44 MB floppy: a file any larger cannot be copied onto one.
    static constexpr std::uint64_t nSpazioFloppy = 1457664;

    // The application's operations.
    explicit CSpostamentoFloppy(CKerboDoc& doc);
    // The classic window's command; a single file on the floppy goes by the window's copy command.
    CSpostamentoFloppy(CKerboDoc& doc, IVistaLista& vista, IAggiornaFinestra& finestra);

    // The direction the document's floppy flag gives; true when the archive was moved.
    bool Esegui();
    bool SuFloppy();
    bool SuDisco();

private:
    bool CopiaSuFloppy(const QString& strNome);
    // The overwrite question for a file of that name on the disk, the copy, and the retry question.
    bool CopiaSulDischetto(const QString& strOrigine, const QString& strBersaglio);
    bool RicostruisciSuFloppy(const QString& strNome);
    // The entries extracted and written disk by disk as a set at strBersaglio; true when the set
    // is complete. esito: the add's, or the extraction's when that failed. The document shows the
    // archive again unless the set is complete and whole.
    bool ScriviSetSuFloppy(const QString& strNome, const QString& strBersaglio, CEsitoOperazione& esito);
    // After the set is complete: where the document shows the archive.
    void MostraDopoRicostruzione(const QString& strOrigine, const QString& strBersaglio);
    bool CopiaSuDisco(const QString& strBersaglio);
    bool RicostruisciSuDisco(const QString& strNome, const QString& strBersaglio);
    // The set's entries extracted and added to a new archive at strBersaglio; false when it could
    // not be made (the document back on the floppy). esito: the add's, or the extraction's.
    bool RiscriviSuDisco(const QString& strNome, const QString& strBersaglio, CEsitoOperazione& esito);
    // The rebuilt archive had a failure: the document goes back to the floppy.
    void TornaSulFloppy(const QString& strFloppy, const QString& strBersaglio, bool bTogliBersaglio);

    // The archive's file name, the last component of its path.
    QString NomeArchivio() const;
    std::uint64_t DimensioneFile() const;
    // The document's path: the command keeps the window's list of open archives with it.
    void CambiaPercorso(const QString& strPercorso);
    // The command's document shows the archive at its new place, flag and title with it.
    void SegnaNuovoPosto();
    // An extraction that failed may have let the archive go: it is opened again.
    void RiapriSeChiuso();
    void AzzeraProgresso();
    // Every entry into the folder, without questions; a failure when there is no folder.
    CEsitoOperazione EstraiIn(const QString& strCartella);
    // What the extraction wrote, added back below the folder into the archive now open.
    CEsitoOperazione Riaggiungi(const CEsitoOperazione& estratti, const QString& strCartella);
    static void MessaggioSpostatoSulFloppy();
    static bool Fallito(Testo::Id nTesto, Testo::Id nTitolo);
    static void FileNonAggiunti(const CEsitoOperazione& esito, platform::MessageIcon icona);

    // A folder of the temporary folder for the extracted entries, emptied; empty when there is
    // no temporary folder.
    static QString CartellaDiLavoro(const QString& strNome);

    CKerboDoc& m_doc;
    IVistaLista* m_pVista = nullptr;
    IAggiornaFinestra* m_pFinestra = nullptr;
    bool m_bComando = false;
};
