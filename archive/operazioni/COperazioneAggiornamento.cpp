/*
 * Offers to put an edited copy back in place of its entry, has the document do it and reports a
 * failure. Esegui first rules out an entry that is gone, then a No, then an archive that takes no
 * change, and only after that touches the archive. The outcome stays in m_esito, to be read
 * through Esito() after the call.
 */
#include "COperazioneAggiornamento.h"

#include "CAttesa.h"
#include "CContestoApplicazione.h"
#include "CKerboDoc.h"

#include <QFileInfo>

COperazioneAggiornamento::COperazioneAggiornamento(CKerboDoc& doc, CContestoApplicazione& contesto)
    : COperazione(doc, contesto), m_esito(false)
{
}

bool COperazioneAggiornamento::Esegui(const Richiesta& richiesta)
{
    // Reset first, so that the early returns leave a failed outcome and not that of an earlier
    // call.
    m_esito = CEsitoOperazione(false);
    const QString strNome = QFileInfo(richiesta.strCopia).fileName();
    const QString strDidascalia = CContestoApplicazione::Didascalia();
    if (richiesta.nIndice < 0) {
        Messaggio(platform::MessageIcon::Warning, strDidascalia,
                  QStringLiteral("Il file %1 è stato modificato, ma non è più nello Zip: la copia modificata non può "
                                 "esservi rimessa.")
                      .arg(strNome));
        return false;
    }
    if (Messaggio(platform::MessageIcon::Question, strDidascalia,
                  QStringLiteral("Il file %1 è stato modificato. Vuoi aggiornarlo nello Zip?").arg(strNome),
                  platform::MessageButtons::YesNo) != platform::Answer::Yes)
        return false;
    if (RifiutaModifica())
        return false;
    {
        const CAttesa attesa(Interazione());
        m_esito = Documento().AggiornaVoce(richiesta.nIndice, richiesta.strCopia);
    }
    Contesto().AzzeraProgresso();
    // Tested before the failure report, so that a cancel ends without an error box.
    if (m_esito.Annullata())
        return false;
    if (!m_esito.Riuscita()) {
        // The list may be empty, and first() needs an element; with no reason the message simply
        // loses its middle line.
        const QString strMotivo = m_esito.Fallimenti().isEmpty() ? QString() : m_esito.Fallimenti().first().strMotivo;
        Messaggio(platform::MessageIcon::Error, strDidascalia,
                  QStringLiteral("Impossibile aggiornare il file %1 nello Zip.").arg(strNome) +
                      (strMotivo.isEmpty() ? QString() : QStringLiteral("\n") + strMotivo) +
                      QStringLiteral("\nLo Zip è rimasto com'era."));
        return false;
    }
    return true;
}
