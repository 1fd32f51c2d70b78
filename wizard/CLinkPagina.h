#pragma once

#include <QString>
#include <QStringList>

class QTextDocument;

// The links a shown page offers, as a person could click them.
class CLinkPagina {
public:
    // Every link target of the page, in page order.
    static QStringList Destinazioni(const QTextDocument& documento);
    // The target of the page's "app:" link named strNome (compared exactly), or empty.
    static QString LinkApp(const QTextDocument& documento, const QString& strNome);
};
