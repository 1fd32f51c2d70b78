/*
 * Takes a list of dropped or pasted paths and puts them into the open archive through
 * COperazioneAggiunta. Esegui checks for a refusal, splits the paths into files and folders,
 * merges or adds the files, then runs one addition per folder. Outcomes of the additions go
 * through Registra into member flags, which decide whether the folders still get their turn and
 * which message Riferisci shows. Nothing sets those flags back, so each receipt needs an object of
 * its own.
 */
#include "CRiceviFile.h"

#include "CAttesa.h"
#include "CComandoAggiungi.h"
#include "CContestoApplicazione.h"
#include "CKerboDoc.h"
#include "CKerboView.h"
#include "CMainFrame.h"
#include "COperazioneAggiunta.h"
#include "COperazioneInCorso.h"
#include "Testi.h"
#include "UiService.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

void Messaggio(platform::MessageIcon icona, const QString& strDidascalia, const QString& strTesto)
{
    platform::UiService::current().messageBox(icona, strDidascalia, strTesto);
}

// The folder part of a relative path with "/" ("a/b/c.txt" gives "a\b\"), empty for none.
QString CartellaDi(const QString& strRelativo)
{
    const qsizetype nFine = strRelativo.lastIndexOf(QLatin1Char('/'));
    if (nFine < 0)
        return {};
    QString strCartella = strRelativo.left(nFine + 1);
    return strCartella.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

}  // namespace

bool CRiceviFile::Esegui(const QStringList& aPercorsi, bool bAccettati)
{
    // Both checks come before m_bAggiunta is raised, so this return leaves nothing to undo; an
    // empty list shows no message.
    if (aPercorsi.isEmpty() || Rifiutato(bAccettati))
        return false;
    const COperazioneInCorso inCorso;
    if (CMainFrame* pFrame = m_lista.Frame())
        pFrame->ImpostaTestoStato(QStringLiteral("Inserimento dei Files nello zip"));
    // Concludi lowers this again, so a return added between here and that call would leave it
    // raised.
    m_lista.m_bAggiunta = true;

    QStringList aFile;
    QStringList aCartelle;
    for (const QString& strPercorso : aPercorsi)
        (QFileInfo(strPercorso).isDir() ? aCartelle : aFile).append(strPercorso);
    const bool bUnisci = COperazioneAggiunta::VuoleUnire(aFile);
    bool bUnioneFallita = false;
    {
        // One wait dialog for the whole receipt.
        const CAttesa attesa(m_doc.Interazione());
        if (bUnisci) {
            bUnioneFallita = !Unisci(aFile.first());
            // The merged archive must not go in a second time as a plain file; folders that came
            // with it are still added below.
            aFile.clear();
        }
        if (!aFile.isEmpty() && !bUnioneFallita)
            AggiungiFile(aFile);
        if (!aCartelle.isEmpty() && !bUnioneFallita && !m_bInterrotto)
            AggiungiCartelle(aCartelle);
    }
    // The report comes over the window as it is now.
    Concludi();
    // A failed merge is reported here because Unisci leaves m_bFallito alone; a cancelled one ends
    // silently.
    if (bUnioneFallita && !m_bAnnullato)
        Messaggio(platform::MessageIcon::Error, Stringa(Testo::TitoloErroreUnione), Stringa(Testo::UnioneFallita));
    else if (!bUnioneFallita)
        Riferisci();
    return !bUnioneFallita && !m_bFallito;
}

bool CRiceviFile::Rifiutato(bool bAccettati) const
{
    if (!bAccettati) {
        Messaggio(platform::MessageIcon::Warning, Stringa(Testo::TitoloDragDrop), Stringa(Testo::StessoZip));
        return true;
    }
    // Nothing would be added: the archive's own refusal, not a failure that closes it.
    return !m_doc.ZipAperto() || COperazioneAggiunta(m_doc, CContestoApplicazione::Corrente()).RifiutaModifica();
}

CEsitoOperazione CRiceviFile::Aggiungi(const COperazioneAggiunta::Richiesta& richiesta) const
{
    return COperazioneAggiunta(m_doc, CContestoApplicazione::Corrente()).Esegui(richiesta);
}

bool CRiceviFile::Unisci(const QString& strAltroZip)
{
    // Read before the merge, as the count then is the index of the first entry to come: with 5
    // entries, numbered 0 to 4, AggiungiCartelleAlbero gets 5.
    const int nPrimaVoce = m_doc.NumeroFile();
    COperazioneAggiunta::Richiesta richiesta;
    richiesta.strAltroZip = strAltroZip;
    const CEsitoOperazione esito = Aggiungi(richiesta);
    if (!esito) {
        m_bAnnullato = esito.Annullata();
        return false;
    }
    CComandoAggiungi::AggiungiCartelleAlbero(m_doc, m_lista, nPrimaVoce);
    return true;
}

void CRiceviFile::AggiungiFile(const QStringList& aFile)
{
    COperazioneAggiunta::Richiesta richiesta;
    richiesta.aFile = aFile;
    Registra(Aggiungi(richiesta));
}

void CRiceviFile::AggiungiCartelle(const QStringList& aCartelle)
{
    // Each folder is named after itself below the current folder, wherever it lies on disk.
    QStringList aNodi;
    QSet<QString> visti;
    const auto nodo = [&](const QString& strRelativo) {
        if (!strRelativo.isEmpty() && !visti.contains(strRelativo)) {
            visti.insert(strRelativo);
            aNodi.append(strRelativo);
        }
    };
    for (const QString& strCartella : aCartelle) {
        // A trailing slash has to go, or fileName() below would be empty and the folder would have
        // no name.
        const QString strPulita = QDir::cleanPath(QFileInfo(strCartella).absoluteFilePath());
        QString strBase = QFileInfo(strPulita).path();
        nodo(QFileInfo(strPulita).fileName() + QLatin1Char('\\'));
        COperazioneAggiunta::Richiesta richiesta;
        richiesta.aCartelle = {strPulita};
        const CEsitoOperazione esito = Aggiungi(richiesta);
        Registra(esito);
        // A parent that is a root already ends in a slash; a second one would make mid() cut a
        // character too many. For "/home/x/foto" the base is "/home/x/", so "/home/x/foto/a/1.jpg"
        // leaves "foto/a/1.jpg" and gives the node "foto\a\".
        if (!strBase.endsWith(QLatin1Char('/')))
            strBase += QLatin1Char('/');
        // An empty folder went in as a folder entry: it is a node of its own.
        for (const QString& strFatto : esito.Fatti())
            nodo(CartellaDi(strFatto.mid(strBase.size()) +
                            (QFileInfo(strFatto).isDir() ? QStringLiteral("/") : QString())));
        if (m_bInterrotto)
            break;
    }
    // The archive may have been closed by a failure, and then there is no tree to extend.
    if (!m_lista.ModoAlbero() || !m_doc.ZipAperto())
        return;
    for (const QString& strNodo : std::as_const(aNodi))
        m_lista.AggiungiPercorso(m_doc.CartellaCorrente() + strNodo);
    m_lista.AggiornaAlbero();
}

void CRiceviFile::Registra(const CEsitoOperazione& esito)
{
    if (esito)
        return;
    // These only ever go up, so a later success cannot hide an earlier failure.
    m_bFallito = true;
    m_bInterrotto = m_bInterrotto || esito.Interrotta();
    m_bAnnullato = m_bAnnullato || esito.Annullata();
    m_aNonLetti.append(esito.FileNonLetti());
}

void CRiceviFile::Riferisci() const
{
    // The person who pressed "Annulla" knows.
    if (m_bAnnullato)
        return;
    // A failure inside the archive closed it: that is what the person must learn first.
    if (m_bFallito && !m_bInterrotto && !m_aNonLetti.isEmpty()) {
        QString strTesto = Stringa(Testo::FileNonAggiunti);
        for (const QString& strPercorso : m_aNonLetti)
            strTesto += strPercorso + QLatin1Char('\n');
        Messaggio(platform::MessageIcon::Warning, QStringLiteral("Attenzione"), strTesto);
    } else if (m_bFallito) {
        // Reached after an interruption, or when a failure named no unreadable file.
        Messaggio(platform::MessageIcon::Error, Stringa(Testo::TitoloAggiuntaImpossibile),
                  Stringa(Testo::AggiuntaFallita));
    } else {
        Messaggio(platform::MessageIcon::Information, Stringa(Testo::OperazioneRiuscita),
                  Stringa(Testo::AggiuntaRiuscita));
    }
}

void CRiceviFile::Concludi()
{
    // Runs after failures too, since earlier additions may have gone in and the list still has to
    // be released and refilled.
    m_doc.CalcolaTotali(false);
    m_lista.SegnaModificato();
    // The rows get their images again with this refill.
    m_lista.m_bAggiunta = false;
    m_lista.AggiornaLista();
}
