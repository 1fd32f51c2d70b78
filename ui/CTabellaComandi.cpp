/*
 * Ties each command number to its actions and to the objects that can carry it out. Triggering an
 * action leads to Esegui, which walks the route until a handler's AggiornaComando claims the
 * number; Stato walks it the same way to learn the state, and Aggiorna copies that state to the
 * actions. The route is asked for afresh on each walk, so no handler is remembered between calls.
 */
#include "CTabellaComandi.h"

#include "StringTable.h"

#include <QAction>
#include <QWidget>

CTabellaComandi::CTabellaComandi(QWidget* pFinestra, Percorso percorso)
    : QObject(pFinestra), m_pFinestra(pFinestra), m_percorso(std::move(percorso))
{
}

QAction* CTabellaComandi::NuovaAzione(int nComando, const QString& strTesto)
{
    auto* pAzione = new QAction(strTesto, this);
    // The prompt: the status-bar text before "\n", the tooltip after it.
    const QString strPrompt = StringTable::kerbo().text(nComando);
    const auto nA = strPrompt.indexOf(QLatin1Char('\n'));
    pAzione->setStatusTip(nA < 0 ? strPrompt : strPrompt.left(nA));
    // Without a tooltip part the menu text serves: "&Apri\tCtrl+F" loses its ampersand and its key
    // and becomes "Apri".
    pAzione->setToolTip(nA < 0 ? QString(strTesto).remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0)
                               : strPrompt.mid(nA + 1).trimmed());
    pAzione->setData(nComando);
    connect(pAzione, &QAction::triggered, this, [this, nComando] { Esegui(nComando); });
    m_mapAzioni[nComando].append(pAzione);
    return pAzione;
}

QAction* CTabellaComandi::Azione(int nComando, const QString& strTesto, const QList<QKeySequence>& aTasti)
{
    const QList<QAction*> aEsistenti = m_mapAzioni.value(nComando);
    // A later call gets the first item back and its text and keys are ignored, so the call that
    // carries the keys must come first.
    if (!aEsistenti.isEmpty())
        return aEsistenti.first();
    QAction* pAzione = NuovaAzione(nComando, strTesto);
    if (!aTasti.isEmpty()) {
        pAzione->setShortcuts(aTasti);
        pAzione->setShortcutContext(Qt::WindowShortcut);
        m_pFinestra->addAction(pAzione);
    }
    return pAzione;
}

QAction* CTabellaComandi::AltraAzione(int nComando, const QString& strTesto)
{
    if (m_mapAzioni.value(nComando).isEmpty())
        Azione(nComando, strTesto);
    return NuovaAzione(nComando, strTesto);
}

bool CTabellaComandi::Esegui(int nComando)
{
    bool bEseguito = false;
    for (IGestoreComandi* pGestore : m_percorso()) {
        CStatoComando stato;
        if (pGestore && pGestore->AggiornaComando(nComando, stato)) {
            if (stato.bAbilitato)
                bEseguito = pGestore->EseguiComando(nComando);
            // The first object to claim the command ends the walk, even when it reports it
            // disabled; those further along are not asked.
            break;
        }
    }
    // The route may have changed meanwhile: a window opened or closed.
    Aggiorna();
    return bEseguito;
}

CStatoComando CTabellaComandi::Stato(int nComando) const
{
    for (IGestoreComandi* pGestore : m_percorso()) {
        CStatoComando stato;
        if (pGestore && pGestore->AggiornaComando(nComando, stato))
            return stato;
    }
    CStatoComando grigio;
    grigio.bAbilitato = false;
    return grigio;
}

void CTabellaComandi::Aggiorna()
{
    for (auto it = m_mapAzioni.cbegin(); it != m_mapAzioni.cend(); ++it) {
        const CStatoComando stato = Stato(it.key());
        for (QAction* pAzione : it.value()) {
            pAzione->setEnabled(stato.bAbilitato);
            // setChecked emits toggled, not triggered, so a refresh does not run the command.
            if (pAzione->isCheckable())
                pAzione->setChecked(stato.bSpuntato);
        }
    }
}
