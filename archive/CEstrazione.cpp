#include "CEstrazione.h"

#include "Archive.h"
#include "CDestinazioneFloppy.h"
#include "CKerboDoc.h"
#include "CLavoroDiSfondo.h"
#include "CMotivoErrore.h"
#include "CSiNoTutti.h"
#include "CZipException.h"
#include "FloppyPath.h"
#include "IInterazioneOperazione.h"

#include <QFileInfo>

CEstrazione::CEstrazione(CKerboDoc& doc, const QString& strDestinazione, Sovrascrittura modo, qint64 nByteTotali)
    : m_doc(doc), m_strDestinazione(strDestinazione.toStdString()), m_modo(modo),
      m_avanzamento(doc.Interazione(), nByteTotali, [&doc](int nIndice) { return doc.NomeVoce(nIndice); })
{
    if (!platform::FloppyPath::isOnFloppy(strDestinazione))
        return;
    m_pFloppy = std::make_unique<CDestinazioneFloppy>(strDestinazione);
    if (m_pFloppy->Prepara())
        m_strDestinazione = m_pFloppy->CartellaLocale().toStdString();
    else
        m_esito.Interrompi({QString(), CausaFallimento::ScritturaImpossibile, m_pFloppy->Motivo()});
}

CEstrazione::~CEstrazione() = default;

qint64 CEstrazione::Byte(const CKerboDoc& doc, int nIndice)
{
    const zip::EntryInfo* pInfo = doc.Voce(nIndice);
    return pInfo && !pInfo->isDirectory() ? static_cast<qint64>(pInfo->uncompressedSize) : 0;
}

bool CEstrazione::LavoroBreve() const
{
    // Done sooner than the windows need painting again: a thread of its own would cost more than
    // the work (a verb line extracting one small file spent a tenth of its time starting one).
    constexpr qsizetype nVociBrevi = 16;
    constexpr qint64 nByteBrevi = qint64{1} << 20;
    if (m_aInAttesa.size() > nVociBrevi || m_doc.m_pZip->multiDiskMode() != zip::MultiDisk::none)
        return false;
    qint64 nByte = 0;
    for (const Voce& voce : m_aInAttesa)
        nByte += Byte(m_doc, voce.nIndice);
    return nByte <= nByteBrevi;
}

void CEstrazione::Salta(int nIndice)
{
    m_avanzamento.Passo(Byte(m_doc, nIndice));
}

bool CEstrazione::Interrotta()
{
    // The person's "Annulla" ends the extraction between entries as well as inside them.
    if (!m_esito.Interrotta() && m_avanzamento.Annullata())
        m_esito.Annulla();
    return m_esito.Interrotta();
}

bool CEstrazione::Esiste(const QString& strBersaglio) const
{
    return m_pFloppy ? m_pFloppy->Esiste(strBersaglio) : QFileInfo::exists(strBersaglio);
}

bool CEstrazione::Posa(const Voce& voce)
{
    if (!m_pFloppy)
        return true;
    // Once the extraction stopped, nothing more reaches the disk.
    if (Interrotta())
        return false;
    // Copying onto a floppy is slow: the windows stay painted meanwhile.
    m_avanzamento.Mostra();
    // The result decides whether Scrivi lists the entry among the files done.
    if (m_pFloppy->Posa(voce.strRelativo, voce.bCartella))
        return true;
    m_esito.Interrompi({m_doc.NomeVoce(voce.nIndice), CausaFallimento::ScritturaImpossibile, m_pFloppy->Motivo()});
    return false;
}

void CEstrazione::Aggiungi(const Voce& voce)
{
    // Looking at many targets takes a while too: the windows stay painted meanwhile.
    m_avanzamento.Mostra();
    const zip::EntryInfo* pInfo = m_doc.Voce(voce.nIndice);
    if (Interrotta() || !pInfo || !PasswordPer(*pInfo))
        return;
    if (m_modo == Sovrascrittura::Chiedi || m_modo == Sovrascrittura::Si || m_modo == Sovrascrittura::No) {
        // A file still to be written by an earlier entry of this extraction exists too.
        if (Esiste(voce.strBersaglio) || m_aBersagliInAttesa.contains(voce.strBersaglio)) {
            Scrivi();
            if (Interrotta())
                return;
            m_modo = m_doc.Interazione().ChiediSovrascrittura(voce.strBersaglio);
        } else {
            m_modo = Sovrascrittura::Si;
        }
    }
    if (m_modo == Sovrascrittura::Si || m_modo == Sovrascrittura::SiTutti) {
        // A wrong password costs this entry before anything of it is written: the batch checks
        // it on the worker threads, each key derived once, and goes on with the other entries.
        Metti(voce, true);
        return;
    }
    if (m_modo == Sovrascrittura::No)
        m_modo = Sovrascrittura::Chiedi;
    Salta(voce.nIndice);
}

void CEstrazione::AggiungiCartella(const Voce& voce)
{
    if (!Interrotta())
        Metti(voce, false);
}

void CEstrazione::Rifiuta(int nIndice)
{
    Salta(nIndice);
    const zip::EntryInfo* pInfo = m_doc.Voce(nIndice);
    if (!pInfo || !PasswordPer(*pInfo))
        return;
    if (m_modo != Sovrascrittura::NoNessuno)
        m_esito.AggiungiFallimento({QString::fromStdString(pInfo->name),
                                    pInfo->name.empty() ? CausaFallimento::SenzaNome : CausaFallimento::NomeNonSicuro,
                                    {}});
}

bool CEstrazione::PasswordPer(const zip::EntryInfo& info)
{
    // Asked once: after a cancelled dialog the other encrypted entries fail without asking again.
    if (info.isEncrypted() && m_doc.Password().isEmpty() && !m_bPasswordChiesta) {
        m_bPasswordChiesta = true;
        Scrivi();
        if (Interrotta())
            return false;
        m_doc.ChiediPasswordSeManca(info);
    }
    return true;
}

// The two lists grow together, since Scrivi pairs an entry with its counting flag by index.
void CEstrazione::Metti(const Voce& voce, bool bConta)
{
    m_aInAttesa.append(voce);
    m_aConta.append(bConta);
    m_aBersagliInAttesa.insert(voce.strBersaglio);
}

void CEstrazione::Scrivi()
{
    if (m_aInAttesa.isEmpty())
        return;
    std::vector<zip::Archive::ExtractTarget> aBersagli;
    aBersagli.reserve(static_cast<std::size_t>(m_aInAttesa.size()));
    for (const Voce& voce : std::as_const(m_aInAttesa))
        aBersagli.push_back({voce.nIndice, voce.strRelativo.toStdString()});
    std::vector<zip::Archive::ExtractOutcome> aEsiti;
    zip::Archive& zip = *m_doc.m_pZip;
    zip::OperationControl controllo;
    controllo.advanced = [this](std::uint64_t nByte) { m_avanzamento.Passo(static_cast<qint64>(nByte)); };
    controllo.cancelled = [this] { return m_avanzamento.Annullata(); };
    const auto fatta = [this, &aBersagli](std::size_t nPosizione) { m_avanzamento.Voce(aBersagli[nPosizione].index); };
    const auto lavoro = [&] { aEsiti = zip.extractTo(aBersagli, m_strDestinazione, fatta, controllo); };
    const auto attesa = [this] { m_avanzamento.Mostra(); };
    try {
        if (LavoroBreve()) {
            // Shown once first, as a thread's wait would: an "Annulla" already asked for counts.
            attesa();
            lavoro();
        } else {
            // A set read disk by disk asks for its disks: then nothing runs beside this thread.
            CLavoroDiSfondo::Esegui(lavoro, attesa, zip.multiDiskMode() != zip::MultiDisk::none);
        }
    } catch (...) {
        // The batch as a whole could not run: nothing after it can.
        m_esito.Interrompi({QString(), CausaFallimento::GuastoArchivio, {}});
    }
    // What "Annulla" stopped in the middle is no failure: its old file stays, nothing else.
    const bool bAnnullata = Interrotta() && m_esito.Annullata();
    for (std::size_t i = 0; i < aEsiti.size(); ++i) {
        if (i % 1024 == 0)
            m_avanzamento.Mostra();
        const Voce& voce = m_aInAttesa.at(static_cast<qsizetype>(i));
        switch (aEsiti[i].kind) {
        case zip::Archive::ExtractOutcome::written:
            if (!Posa(voce))
                break;
            if (m_aConta.at(static_cast<qsizetype>(i)))
                m_esito.AggiungiFatto(voce.strBersaglio);
            break;
        case zip::Archive::ExtractOutcome::unreadable:
            if (const zip::EntryInfo* pInfo = m_doc.Voce(voce.nIndice))
                m_esito.AggiungiFallimento({m_doc.NomeVoce(voce.nIndice), CausaFallimento::MetodoNonLeggibile,
                                            CMotivoErrore::MetodoSconosciuto(*pInfo)});
            break;
        case zip::Archive::ExtractOutcome::refused:
            if (aEsiti[i].cause == zip::ZipCause::throughLink)
                m_esito.AggiungiFallimento({m_doc.NomeVoce(voce.nIndice), CausaFallimento::NomeNonSicuro,
                                            CMotivoErrore::PercorsoConCollegamento(m_doc.NomeVoce(voce.nIndice))});
            else if (m_aConta.at(static_cast<qsizetype>(i)))
                m_esito.AggiungiFallimento({m_doc.NomeVoce(voce.nIndice), CausaFallimento::NomeNonSicuro, {}});
            break;
        case zip::Archive::ExtractOutcome::failed:
            if (!bAnnullata || aEsiti[i].cause != zip::ZipCause::aborted)
                Fallisci(voce.nIndice, aEsiti[i].error);
            break;
        case zip::Archive::ExtractOutcome::notReached:
            break;
        }
    }
    m_aInAttesa.clear();
    m_aConta.clear();
    m_aBersagliInAttesa.clear();
}

void CEstrazione::Fallisci(int nIndice, const std::exception_ptr& errore)
{
    const QString strNome = m_doc.NomeVoce(nIndice);
    CFallimento fallimento{strNome, CausaFallimento::GuastoArchivio, {}};
    int nCausa = zip::ZipCause::generic;
    try {
        std::rethrow_exception(errore);
    } catch (const zip::CZipException& e) {
        nCausa = e.cause();
        const zip::EntryInfo* pInfo = m_doc.Voce(nIndice);
        fallimento.causa = CMotivoErrore::Causa(nCausa);
        fallimento.strMotivo = CMotivoErrore::DaEccezione(e, strNome, m_doc.Password().isEmpty(),
                                                          pInfo && pInfo->isEncrypted() && !pInfo->isAes());
    } catch (...) {
    }
    m_bPasswordRifiutata = m_bPasswordRifiutata || nCausa == zip::ZipCause::badPassword;
    // A disk that was not given back ends the extraction; any other failure costs only its entry.
    if (nCausa == zip::ZipCause::aborted)
        m_esito.Interrompi(fallimento);
    else
        m_esito.AggiungiFallimento(fallimento);
}

CEsitoOperazione CEstrazione::Concludi()
{
    Scrivi();
    m_avanzamento.Mostra(true);
    // A wrong password is not kept: the next extraction asks for it again.
    if (m_bPasswordRifiutata) {
        m_doc.ImpostaPassword({});
        m_doc.ApplicaPassword();
    }
    return m_esito;
}
