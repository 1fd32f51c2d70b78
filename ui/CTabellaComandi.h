#pragma once

#include "IGestoreComandi.h"

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>

#include <functional>

class QAction;
class QWidget;

// The command table: the menu items and buttons of each command number, and the route a command
// travels (focused pane, archive window, document, main frame, application). A command is
// enabled when some object on the route handles it.
class CTabellaComandi : public QObject {
    Q_OBJECT
public:
    using Percorso = std::function<QList<IGestoreComandi*>()>;

    CTabellaComandi(QWidget* pFinestra, Percorso percorso);

    // The command's main action, made on first use with its prompt from the string table; its
    // keys work in the whole window.
    QAction* Azione(int nComando, const QString& strTesto = {}, const QList<QKeySequence>& aTasti = {});
    // A further item for the same command with a text of its own (no keys).
    QAction* AltraAzione(int nComando, const QString& strTesto);
    QList<QAction*> Azioni(int nComando) const { return m_mapAzioni.value(nComando); }

    // Runs the command along the route; false when nobody handled it.
    bool Esegui(int nComando);
    // Asks the route; grayed when nobody handles it.
    CStatoComando Stato(int nComando) const;
    // Refreshes every item's enabled and check state.
    void Aggiorna();

private:
    QAction* NuovaAzione(int nComando, const QString& strTesto);

    QWidget* m_pFinestra;
    Percorso m_percorso;
    QHash<int, QList<QAction*>> m_mapAzioni;
};
