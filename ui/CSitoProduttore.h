#pragma once

#include <QString>

// The maker's web site: the About box links to it and the side pane hands it to the browser.
namespace CSitoProduttore {

inline QString Indirizzo()
{
    return QStringLiteral("www.lumvane.it");
}
inline QString PaginaIniziale()
{
    return QStringLiteral("http://www.lumvane.it/");
}

}  // namespace CSitoProduttore
