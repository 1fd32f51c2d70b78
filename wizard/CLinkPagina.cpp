/*
 * Walks a text document's blocks and fragments to collect its link targets, and searches that list
 * for an "app:" link by name.
 */
#include "CLinkPagina.h"

#include "CHtmlCtrl.h"

#include <QTextBlock>
#include <QTextDocument>

QStringList CLinkPagina::Destinazioni(const QTextDocument& documento)
{
    QStringList aDestinazioni;
    // Only neighbouring repeats merge, even across blocks: targets a, a, b, a give a, b, a.
    for (QTextBlock blocco = documento.begin(); blocco.isValid(); blocco = blocco.next()) {
        for (auto it = blocco.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat formato = it.fragment().charFormat();
            // A link split over several fragments (bold and plain text) counts once.
            if (formato.isAnchor() && !formato.anchorHref().isEmpty() &&
                (aDestinazioni.isEmpty() || aDestinazioni.constLast() != formato.anchorHref()))
                aDestinazioni.append(formato.anchorHref());
        }
    }
    return aDestinazioni;
}

QString CLinkPagina::LinkApp(const QTextDocument& documento, const QString& strNome)
{
    // The scheme matches in any letter case; the first match in page order is returned as the page
    // wrote it.
    for (const QString& strDestinazione : Destinazioni(documento))
        if (strDestinazione.startsWith(QLatin1String("app:"), Qt::CaseInsensitive) &&
            CHtmlCtrl::NomeLinkApp(strDestinazione) == strNome)
            return strDestinazione;
    return {};
}
