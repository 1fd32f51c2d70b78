/*
 * Extracts chosen list rows to disk and leaves in m_aPercorsi the paths that can be offered for
 * them. Prepara drives it: Raccogli turns the rows into entry indexes and relative names, the
 * extraction writes them to the folder in m_strCartellaTaglio or, if that is empty, to a new one,
 * and Offerti keeps the rows for which something was really written. With a node name the whole
 * result is offered as one folder instead.
 */
#include "CPreparaDati.h"

#include "CContestoApplicazione.h"
#include "CKerboDoc.h"
#include "COperazioneEstrazione.h"
#include "COperazioneInCorso.h"
#include "Testi.h"
#include "UiService.h"

#include <QApplication>
#include <QDir>
#include <QSet>
#include <QTemporaryDir>

void CPreparaDati::Raccogli(const QList<CElementoLista>& aRighe, QList<int>& aFile, QList<int>& aContenuto,
                            QStringList& aElementi) const
{
    const QString& strCorrente = m_doc.CartellaCorrente();
    for (const CElementoLista& riga : aRighe) {
        if (riga.IsCartella()) {
            const QString strCartella = strCorrente + riga.m_strNome + QLatin1Char('\\');
            // Folder entries below the row are passed on only when m_strCartellaTaglio is set;
            // otherwise just the files are.
            for (int nIndice : m_doc.VociSotto(strCartella))
                if (!m_strCartellaTaglio.isEmpty() || !m_doc.IsCartella(nIndice))
                    aContenuto.append(nIndice);
            aElementi.append(riga.m_strNome);
            continue;
        }
        // The stored name below the current folder: the flat list's folder part included, and
        // no mark of an encrypted entry.
        const QString strNome = m_doc.NomeVoce(riga.m_nIndice);
        if (strNome.isEmpty())
            continue;
        aFile.append(riga.m_nIndice);
        // With the current folder "docs\", the stored name "docs\a\x.txt" becomes "a\x.txt", which
        // is also its path below the destination.
        aElementi.append(strNome.mid(strCorrente.size()));
    }
}

QString CPreparaDati::NuovaCartella() const
{
    const QString& strTemporanea = CContestoApplicazione::Corrente().CartellaTemporanea();
    if (strTemporanea.isEmpty() || !QDir().mkpath(strTemporanea))
        return {};
    QTemporaryDir cartella(strTemporanea + QStringLiteral("/trascina-XXXXXX"));
    if (!cartella.isValid())
        return {};
    // Without this the folder would be deleted when the local object goes out of scope, before
    // anything is extracted into it.
    cartella.setAutoRemove(false);
    return cartella.path();
}

bool CPreparaDati::Prepara(const QList<CElementoLista>& aRighe, const QString& strNodo, bool bAttesa)
{
    m_aPercorsi.clear();
    QList<int> aFile;
    QList<int> aContenuto;
    QStringList aElementi;
    Raccogli(aRighe, aFile, aContenuto, aElementi);
    // Nothing to extract counts as success, with an empty path list, so true does not promise any
    // paths.
    if (aFile.isEmpty() && aContenuto.isEmpty())
        return true;

    const QString strCartella = m_strCartellaTaglio.isEmpty() ? NuovaCartella() : m_strCartellaTaglio;
    // Starts as a failure, so a folder that could not be made ends in the same error message as a
    // failed extraction.
    CEsitoOperazione esito(false);
    if (!strCartella.isEmpty()) {
        // Marks the operation for the drop targets only within this block; the mark and the wait
        // cursor are gone before the message box opens.
        const COperazioneInCorso inCorso;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        COperazioneEstrazione::Richiesta richiesta;
        richiesta.strDestinazione = strCartella;
        richiesta.bSelezione = true;
        richiesta.aFile = aFile;
        richiesta.aContenutoCartelle = aContenuto;
        richiesta.strSottocartella = strNodo.isEmpty() ? QString() : QLatin1Char('\\') + strNodo;
        richiesta.bDomande = false;
        richiesta.bTemporanei = m_strCartellaTaglio.isEmpty();
        richiesta.bAttesa = bAttesa;
        esito = COperazioneEstrazione(m_doc, CContestoApplicazione::Corrente()).Esegui(richiesta);
        QApplication::restoreOverrideCursor();
    }
    // A cancelled extraction returns false without a message, so it is tested before the general
    // failure.
    if (esito.Annullata())
        return false;
    if (!esito) {
        platform::UiService::current().messageBox(platform::MessageIcon::Error,
                                                  Testo::Stringa(Testo::TitoloNonAccessibili),
                                                  Testo::Stringa(Testo::FileNonAccessibili));
        return false;
    }
    if (strNodo.isEmpty())
        Offerti(esito.Fatti(), strCartella, aElementi);
    else if (!esito.Fatti().isEmpty())
        m_aPercorsi.append(strCartella + QLatin1Char('/') + strNodo);
    return true;
}

void CPreparaDati::Offerti(const QStringList& aScritti, const QString& strBase, const QStringList& aElementi)
{
    // A row is offered when the extraction wrote it, or, for a folder row, something below it.
    QStringList aCandidati;
    for (QString strElemento : aElementi)
        aCandidati.append(strBase + QLatin1Char('/') + strElemento.replace(QLatin1Char('\\'), QLatin1Char('/')));
    const QSet<QString> candidati(aCandidati.cbegin(), aCandidati.cend());
    QSet<QString> scritti;
    for (const QString& strScritto : aScritti) {
        // Climbs from the written path towards strBase until a candidate matches: with base "/t/x"
        // and row "docs", the file "/t/x/docs/a.txt" is cut once to "/t/x/docs", which marks that
        // row.
        for (QString strPercorso = strScritto; strPercorso.size() > strBase.size();
             strPercorso.truncate(strPercorso.lastIndexOf(QLatin1Char('/')))) {
            if (candidati.contains(strPercorso)) {
                scritti.insert(strPercorso);
                break;
            }
        }
    }
    // Going through the candidates keeps the order of the rows, and remove() succeeds once per
    // path, so a repeated row is offered only once.
    for (const QString& strCandidato : std::as_const(aCandidati))
        if (scritti.remove(strCandidato))
            m_aPercorsi.append(strCandidato);
}
