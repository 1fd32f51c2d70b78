#include "COperazione.h"

#include "Archive.h"
#include "CContestoApplicazione.h"
#include "CKerboDoc.h"
#include "StringTable.h"

COperazione::COperazione(CKerboDoc& doc, CContestoApplicazione& contesto) : m_doc(doc), m_contesto(contesto) {}

IInterazioneOperazione& COperazione::Interazione() const
{
    return m_doc.Interazione();
}

bool COperazione::Apri(const QString& strPercorso, int nModo, bool bDiceFallimento)
{
    for (;;) {
        const int nRisultato = m_doc.ApriZip(strPercorso, nModo, 0);
        if (nRisultato == CKerboDoc::Aperto) {
            m_doc.Attacca(strPercorso);
            return true;
        }
        // A new archive that could not be made leaves nothing behind to let go.
        if (nModo != zip::Create)
            m_doc.LasciaZip();
        if (nRisultato == CKerboDoc::DirectoryNonTrovata &&
            Messaggio(platform::MessageIcon::Error, CContestoApplicazione::Didascalia(), Stringa(61223),
                      platform::MessageButtons::YesNo) == platform::Answer::Yes)
            continue;
        if (bDiceFallimento)
            Messaggio(platform::MessageIcon::Error, CContestoApplicazione::Didascalia(), Stringa(61224));
        return false;
    }
}

bool COperazione::RifiutaModifica() const
{
    if (m_doc.SolaLettura()) {
        Messaggio(platform::MessageIcon::Warning, Stringa(61322), Stringa(61321));
        return true;
    }
    if (m_doc.SuPiuDischi()) {
        Messaggio(platform::MessageIcon::Warning, Stringa(61279), Stringa(61278));
        return true;
    }
    return false;
}

platform::Answer COperazione::Messaggio(platform::MessageIcon icona, const QString& strDidascalia,
                                        const QString& strTesto, platform::MessageButtons pulsanti)
{
    return platform::UiService::current().messageBox(icona, strDidascalia, strTesto, pulsanti);
}

QString COperazione::Stringa(int nNumero)
{
    return StringTable::kerbo().text(nNumero);
}
