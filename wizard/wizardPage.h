#pragma once

#include <QList>
#include <QString>

#include <functional>

class CWizardClass;

// One link record of a page: go to a page by name (kind 0) or by index (kind 1), or call the
// task's controller (kind 2).
struct wizardLink {
    enum Tipo { PerNome = 0, PerIndice = 1, Gestore = 2 };
    // A handler gets the controller and the link's name.
    using GestoreLink = std::function<bool(CWizardClass&, const QString&)>;

    QString strNome;
    int nTipo = PerNome;
    QString strPagina;    // kind 0
    int nIndice = -1;     // kind 1
    GestoreLink gestore;  // kind 2
};

// One page of a task's path: its file in the page folder, its position, where "indietro" and
// "avanti" lead, and up to ten links of its own.
struct wizardPage {
    static constexpr int nMassimoLink = 10;

    QString strNome;
    int nIndice = 0;
    QString strIndietro;  // empty on the first page
    QString strAvanti;
    QList<wizardLink> aLink;
};
