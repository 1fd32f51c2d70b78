// Damaged archives: opening one from its entries' own headers and writing its repaired copy; an
// entry's data replaced by a file (an entry edited with its program and put back).

#include "CKerboDoc.h"

#include "Archive.h"
#include "CAvanzamento.h"
#include "CCodificaNomi.h"
#include "CLavoroDiSfondo.h"
#include "CMotivoErrore.h"
#include "CTestiRecupero.h"
#include "CZipException.h"
#include "IInterazioneOperazione.h"

#include <cerrno>
#include <exception>
#include <functional>

namespace {

// The progress of a piece of work of the ZIP layer in the wait dialog, and its "Annulla".
zip::OperationControl Controllo(CAvanzamento& avanzamento)
{
    zip::OperationControl controllo;
    controllo.progress = [&avanzamento](const zip::OperationControl::Step& passo) {
        avanzamento.Imposta(static_cast<qint64>(passo.bytesDone), static_cast<qint64>(passo.bytesTotal));
    };
    controllo.cancelled = [&avanzamento] { return avanzamento.Annullata(); };
    return controllo;
}

bool AnnullataDa(const zip::CZipException& e, const CAvanzamento& avanzamento)
{
    return e.cause() == zip::ZipCause::aborted && avanzamento.Annullata();
}

}  // namespace

bool CKerboDoc::ForseDanneggiato(int nCausaZip)
{
    switch (nCausaZip) {
    case zip::ZipCause::centralDirNotFound:
    case zip::ZipCause::badArchive:
    case zip::ZipCause::truncated:
    case zip::ZipCause::badCrc:
    case zip::ZipCause::generic:
        return true;
    default:
        // A file that cannot be read, a disk not given, a volume of a set missing: reading the
        // entries' headers gets no further.
        return false;
    }
}

CKerboDoc::EsitoRecupero CKerboDoc::ApriRecuperando(const QString& strPercorso)
{
    if (!m_pZip)
        m_pZip = NuovoArchivioZip();
    if (m_pZip->isOpen())
        m_pZip->close(true);
    m_codificaNomi = CCodificaNomi::Per(strPercorso);
    m_pZip->setNameEncoding(m_codificaNomi);
    // Encrypted entries are checked with the password the document holds.
    ApplicaPassword();
    m_bRecuperato = false;
    // Nothing is written to a damaged archive, not even its attributes when it closes.
    m_dwAttributi = 0;
    CAvanzamento avanzamento(Interazione(), 0);
    const zip::OperationControl controllo = Controllo(avanzamento);
    zip::Archive& zip = *m_pZip;
    const std::string strFile = strPercorso.toStdString();
    try {
        CLavoroDiSfondo::Esegui([&] { zip.openRecovering(strFile, controllo); }, [&] { avanzamento.Mostra(); });
        avanzamento.Mostra(true);
    } catch (const zip::CZipException& e) {
        if (AnnullataDa(e, avanzamento))
            return EsitoRecupero::Annullato;
        return e.cause() == zip::ZipCause::centralDirNotFound ? EsitoRecupero::NonZip : EsitoRecupero::Illeggibile;
    } catch (const std::exception&) {
        return EsitoRecupero::Illeggibile;
    }
    m_bRecuperato = true;
    return EsitoRecupero::Riuscito;
}

const zip::RecoveryReport* CKerboDoc::Recupero() const
{
    return m_bRecuperato && m_pZip ? m_pZip->recoveryReport() : nullptr;
}

CEsitoOperazione CKerboDoc::ScriviCopiaRiparata(const QString& strBersaglio)
{
    if (!Recupero())
        return CEsitoOperazione(false);
    CAvanzamento avanzamento(Interazione(), 0);
    const zip::OperationControl controllo = Controllo(avanzamento);
    zip::Archive& zip = *m_pZip;
    const std::string strFile = strBersaglio.toStdString();
    zip::RepairReport rapporto;
    CEsitoOperazione esito;
    try {
        CLavoroDiSfondo::Esegui([&] { rapporto = zip.writeRepairedCopy(strFile, controllo); },
                                [&] { avanzamento.Mostra(); });
        avanzamento.Mostra(true);
    } catch (const zip::CZipException& e) {
        if (AnnullataDa(e, avanzamento)) {
            esito.Annulla();
            return esito;
        }
        const QString strMotivo = e.cause() == zip::ZipCause::fileError
                                      ? CMotivoErrore::ScritturaImpossibile(strBersaglio, e.sysError())
                                      : QString();
        esito.Interrompi({strBersaglio, CMotivoErrore::Causa(e.cause()), strMotivo});
        return esito;
    } catch (const std::exception&) {
        esito.Interrompi({strBersaglio, CausaFallimento::GuastoArchivio, {}});
        return esito;
    }
    for (const std::string& strSalvato : rapporto.saved)
        esito.AggiungiFatto(QString::fromStdString(strSalvato));
    for (const zip::LostEntry& persa : rapporto.lost)
        esito.AggiungiFallimento(
            {CTestiRecupero::NomePersa(persa), CausaFallimento::Danneggiato, CTestiRecupero::Motivo(persa.reason)});
    return esito;
}

CEsitoOperazione CKerboDoc::AggiornaVoce(int nIndice, const QString& strFile)
{
    if (SolaLettura() || SuPiuDischi() || !m_pZip || !Voce(nIndice))
        return CEsitoOperazione(false);
    ApplicaPassword();
    const QString strNome = NomeVoce(nIndice);
    CAvanzamento avanzamento(Interazione(), 0);
    const zip::OperationControl controllo = Controllo(avanzamento);
    zip::Archive& zip = *m_pZip;
    const std::string strDaFile = strFile.toStdString();
    CEsitoOperazione esito;
    try {
        CLavoroDiSfondo::Esegui([&] { zip.replaceEntry(nIndice, strDaFile, controllo); },
                                [&] { avanzamento.Mostra(); });
        avanzamento.Mostra(true);
    } catch (const zip::CZipException& e) {
        // The copy never took the archive's place: it is as it was, and still open.
        if (AnnullataDa(e, avanzamento)) {
            esito.Annulla();
            return esito;
        }
        QString strMotivo = CMotivoErrore::DaEccezione(e, strNome, m_strPassword.isEmpty(), true);
        // The copy gone, or the archive's new copy beside it not written (a full disk, a folder
        // that takes no new file).
        if (e.cause() == zip::ZipCause::fileError)
            strMotivo = e.sysError() == ENOENT ? QStringLiteral("La copia modificata non c'è più.")
                                               : CMotivoErrore::ScritturaImpossibile(PercorsoZip(), e.sysError());
        esito.Interrompi({strNome, CMotivoErrore::Causa(e.cause()), strMotivo});
        return esito;
    } catch (const std::exception&) {
        esito.Interrompi({strNome, CausaFallimento::GuastoArchivio, {}});
        return esito;
    }
    esito.AggiungiFatto(strNome);
    CalcolaTotali(false);
    return esito;
}
