/*
 * Turns the open archive into a self-extracting program. Two states of the document are refused
 * first, each with its own message; then a dialog settles the program's name and the suggested
 * folder, and the document writes the file. The result of that write picks the closing message and
 * is also the return value.
 */
#include "CComandoAutoestraente.h"

#include "CAttesa.h"
#include "CContestoApplicazione.h"
#include "CCreaAutoExe.h"
#include "CKerboDoc.h"
#include "CTestiRecupero.h"
#include "StringTable.h"
#include "Testi.h"
#include "UiService.h"

CComandoAutoestraente::CComandoAutoestraente(CKerboDoc& doc) : m_doc(doc) {}

// False also covers both refusals, so a caller can't tell them from a cancelled dialog or a failed
// write.
bool CComandoAutoestraente::Esegui()
{
    const StringTable& testi = StringTable::kerbo();
    // The program would carry the damaged archive as it is: its repaired copy is the one to use.
    if (m_doc.Recuperato()) {
        platform::UiService::current().messageBox(platform::MessageIcon::Warning,
                                                  Stringa(Testo::TitoloAttenzioneAutoestraente),
                                                  CTestiRecupero::RifiutoModifica());
        return false;
    }
    if (m_doc.HaVociAes()) {
        platform::UiService::current().messageBox(
            platform::MessageIcon::Warning, Stringa(Testo::TitoloAttenzioneAutoestraente),
            QStringLiteral("L'autoscompattante non sa estrarre i file cifrati con AES che questo Zip contiene: "
                           "l'eseguibile non può essere creato."));
        return false;
    }
    // The dialog gets pointers to both strings, so they must outlive it, and the write below uses
    // what they hold afterwards. The folder starts as slot 0, the most recent extraction folder.
    QString strNomeFile = CKerboDoc::NomeAutoscompattante(m_doc.Percorso());
    QString strCartella = CContestoApplicazione::Corrente().CartellaEstrazione(0);
    CCreaAutoExe dialogo(&strNomeFile, &strCartella);
    if (platform::UiService::current().runDialog(dialogo) != QDialog::Accepted)
        return false;

    bool bCreato = false;
    {
        // The inner block ends the wait before the closing message appears.
        const CAttesa attesa(m_doc.Interazione());
        bCreato = m_doc.CreaAutoscompattante(strNomeFile, strCartella);
    }
    platform::UiService::current().messageBox(
        platform::MessageIcon::Warning,
        testi.text(bCreato ? Testo::TitoloAutoestraenteCreato : Testo::TitoloAttenzioneAutoestraente),
        testi.text(bCreato ? Testo::AutoestraenteCreato : Testo::AutoestraenteNonCreato));
    return bCreato;
}
