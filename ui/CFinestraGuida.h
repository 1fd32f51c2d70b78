#pragma once

#include <QTextBrowser>

// The help pages in a window of Kerbo's own, for a desktop without a program for HTML pages:
// the same pages the browser would show, their links followed in place (web addresses go to
// the desktop). One window serves every request; its caption is the page's title.
class CFinestraGuida final : public QTextBrowser {
    Q_OBJECT
public:
    // Shows the page in the window, made on first use, and brings it to the front.
    static CFinestraGuida* Mostra(const QString& strPagina);

private:
    CFinestraGuida();
    void AggiornaTitolo();
};
