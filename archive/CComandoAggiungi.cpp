#include "CComandoAggiungi.h"

#include "CContestoApplicazione.h"
#include "CKerboDoc.h"
#include "COperazioneAggiunta.h"
#include "IVistaLista.h"

#include <QSet>

CComandoAggiungi::CComandoAggiungi(CKerboDoc& doc, IVistaLista& vista) : m_doc(doc), m_vista(vista) {}

void CComandoAggiungi::Esegui()
{
    CContestoApplicazione& contesto = CContestoApplicazione::Corrente();
    COperazioneAggiunta aggiunta(m_doc, contesto);
    if (!m_doc.ZipAperto() || aggiunta.RifiutaModifica())
        return;
    COperazioneAggiunta::Scelta scelta;
    // A drop onto the list while the dialog is open would add behind its back.
    m_vista.AccettaDrop(false);
    const bool bScelti = aggiunta.Scegli(scelta);
    m_vista.AccettaDrop(true);
    if (!bScelti)
        return;

    COperazioneAggiunta::Richiesta richiesta;
    richiesta.aFile = scelta.aFile;
    richiesta.aCartelle = scelta.aCartelle;
    richiesta.bMantieniPercorso = scelta.bMantieniPercorso;
    richiesta.strAltroZip = scelta.strAltroZip;
    richiesta.rapporto = COperazioneAggiunta::Rapporto::Completo;
    const int nPrimaVoce = m_doc.NumeroFile();
    aggiunta.Esegui(richiesta);
    if (richiesta.bMantieniPercorso || !richiesta.strAltroZip.isEmpty() || !richiesta.aCartelle.isEmpty())
        AggiungiCartelleAlbero(m_doc, m_vista, nPrimaVoce);
    AggiornaVista();
}

void CComandoAggiungi::AggiungiCartelleAlbero(const CKerboDoc& doc, IVistaLista& vista, int nPrimaVoce)
{
    // After a failure inside the library the archive is closed and the tree is left alone.
    if (!vista.ModoAlbero() || !doc.ZipAperto())
        return;
    QSet<QString> aggiunte;
    const int nVoci = doc.NumeroFile();
    for (int i = nPrimaVoce; i < nVoci; ++i) {
        if (!doc.Voce(i))
            continue;
        // A folder entry (an empty folder added) is a folder of its own: its name ends in "\".
        const QString strNome = doc.NomeVoce(i);
        const QString strCartella = strNome.left(strNome.lastIndexOf(QLatin1Char('\\')) + 1);
        if (strCartella.isEmpty() || aggiunte.contains(strCartella))
            continue;
        aggiunte.insert(strCartella);
        vista.AggiungiPercorso(strCartella);
    }
    vista.AggiornaAlbero();
}

void CComandoAggiungi::AggiornaVista()
{
    m_doc.CalcolaTotali(false);
    m_vista.AzzeraSottocartella();
    m_vista.AggiornaLista();
}
