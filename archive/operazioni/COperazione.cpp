/*
 * Gives the use cases their shared steps: opening or creating an archive in the document, turning
 * down a change, and showing a message box. Apri tries the ordinary open in a loop, repeating it
 * when the person accepts a floppy retry, and hands a hard-disk file that looks damaged to
 * ApriDanneggiato. Both attach the document to the path only once there is something to show, so a
 * false return means nothing was attached. RifiutaModifica asks the document about the archive it
 * holds, so it belongs after an open.
 */
#include "COperazione.h"

#include "Archive.h"
#include "CAttesa.h"
#include "CContestoApplicazione.h"
#include "CKerboDoc.h"
#include "CTestiRecupero.h"
#include "FloppyPath.h"
#include "Testi.h"

COperazione::COperazione(CKerboDoc& doc, CContestoApplicazione& contesto) : m_doc(doc), m_contesto(contesto) {}

IInterazioneOperazione& COperazione::Interazione() const
{
    return m_doc.Interazione();
}

bool COperazione::Apri(const QString& strPercorso, zip::OpenMode modo, bool bDiceFallimento)
{
    // Each turn is one full attempt; only a Yes to the retry question comes back here, while the
    // other paths return or break.
    for (;;) {
        const int nRisultato = m_doc.ApriZip(strPercorso, modo, 0);
        if (nRisultato == CKerboDoc::Aperto) {
            m_doc.Attacca(strPercorso);
            return true;
        }
        // A new archive that could not be made leaves nothing behind to let go.
        if (modo == zip::OpenMode::create)
            break;
        // The failed attempt is let go before the question, so that the next turn's ApriZip does
        // not start on top of it.
        m_doc.LasciaZip();
        // Only a floppy may be the wrong disk of a set; a file of the hard disk is what it is.
        if (platform::FloppyPath::isOnFloppy(strPercorso)) {
            // Only a missing directory asks; a No, like any other floppy failure, goes on to the
            // general message.
            if (nRisultato == CKerboDoc::DirectoryNonTrovata &&
                Messaggio(platform::MessageIcon::Error, CContestoApplicazione::Didascalia(),
                          Stringa(Testo::RiprovaDirectory), platform::MessageButtons::YesNo) == platform::Answer::Yes)
                continue;
        } else if (CKerboDoc::ForseDanneggiato(m_doc.CausaApertura())) {
            // The cause was read after LasciaZip, so letting the archive go must not clear it.
            return ApriDanneggiato(strPercorso, bDiceFallimento);
        }
        break;
    }
    if (bDiceFallimento)
        Messaggio(platform::MessageIcon::Error, CContestoApplicazione::Didascalia(), Stringa(Testo::ZipIlleggibile));
    return false;
}

bool COperazione::ApriDanneggiato(const QString& strPercorso, bool bDiceFallimento)
{
    CKerboDoc::EsitoRecupero esito = CKerboDoc::EsitoRecupero::Illeggibile;
    {
        // Lives only for this block, so it is destroyed before the message boxes below open.
        const CAttesa attesa(Interazione());
        esito = m_doc.ApriRecuperando(strPercorso);
    }
    const QString strDidascalia = CContestoApplicazione::Didascalia();
    switch (esito) {
    case CKerboDoc::EsitoRecupero::Riuscito:
        // A recovery can succeed and still find no entry; zero counts as a failure.
        if (CTestiRecupero::FileTrovati(m_doc) > 0) {
            m_doc.Attacca(strPercorso);
            // A window says it in a line of its own, for as long as it shows the archive.
            if (!m_doc.Finestra())
                Messaggio(platform::MessageIcon::Warning, strDidascalia, CTestiRecupero::Aperto(strPercorso, m_doc));
            return true;
        }
        Messaggio(platform::MessageIcon::Error, strDidascalia, CTestiRecupero::NienteTrovato(strPercorso, m_doc));
        // Comes after the message, whose text is built from the document.
        m_doc.LasciaZip();
        return false;
    // This message and the one for nothing found are shown whatever bDiceFallimento says; it
    // silences only the general failure below.
    case CKerboDoc::EsitoRecupero::NonZip:
        Messaggio(platform::MessageIcon::Error, strDidascalia, CTestiRecupero::NonZip(strPercorso));
        return false;
    case CKerboDoc::EsitoRecupero::Annullato:
        return false;
    case CKerboDoc::EsitoRecupero::Illeggibile:
        break;
    }
    if (bDiceFallimento)
        Messaggio(platform::MessageIcon::Error, strDidascalia, Stringa(Testo::ZipIlleggibile));
    return false;
}

bool COperazione::RifiutaModifica() const
{
    // The first condition that holds gives the only message: an archive both recovered and
    // read-only is described as recovered.
    if (m_doc.Recuperato()) {
        Messaggio(platform::MessageIcon::Warning, Stringa(Testo::TitoloOperazioneImpossibile),
                  CTestiRecupero::RifiutoModifica());
        return true;
    }
    if (m_doc.SolaLettura()) {
        Messaggio(platform::MessageIcon::Warning, Stringa(Testo::TitoloSolaLettura), Stringa(Testo::ZipSolaLettura));
        return true;
    }
    if (m_doc.SuPiuDischi()) {
        Messaggio(platform::MessageIcon::Warning, Stringa(Testo::TitoloOperazioneImpossibile),
                  Stringa(Testo::ZipSuPiuDischi));
        return true;
    }
    return false;
}

platform::Answer COperazione::Messaggio(platform::MessageIcon icona, const QString& strDidascalia,
                                        const QString& strTesto, platform::MessageButtons pulsanti)
{
    return platform::UiService::current().messageBox(icona, strDidascalia, strTesto, pulsanti);
}
