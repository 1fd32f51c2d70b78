/*
 * Lets the person choose the code page for the open archive's names, stores the choice under the
 * archive's path and applies it to the document if it differs from the one in force.
 */
#include "CComandoCodificaNomi.h"

#include "CCodificaNomi.h"
#include "CCodificaNomiDlg.h"
#include "CKerboDoc.h"
#include "UiService.h"

bool CComandoCodificaNomi::Esegui()
{
    if (!m_doc.ZipAperto())
        return false;
    // What the automatic reading found is known only while it is in force.
    const zip::NameEncoding attuale = m_doc.CodificaNomi();
    const zip::NameEncoding rilevata =
        attuale == zip::NameEncoding::automatic ? m_doc.CodificaNomiInUso() : zip::NameEncoding::automatic;
    CCodificaNomiDlg dialogo(attuale, rilevata);
    if (platform::UiService::current().runDialog(dialogo) != QDialog::Accepted)
        return false;
    const zip::NameEncoding scelta = dialogo.Scelta();
    // Stored before the comparison, so confirming the current encoding still records it for this
    // archive, although the names aren't read again and the result is false.
    CCodificaNomi::Ricorda(m_doc.Percorso(), scelta);
    if (scelta == m_doc.CodificaNomi())
        return false;
    m_doc.ImpostaCodificaNomi(scelta);
    return true;
}
