/*
 * Splits the "|" list into label and pattern pairs and rebuilds each as one Qt filter entry,
 * stopping at the first empty label.
 */
#include "FileFilter.h"

#include <QStringList>

namespace platform {

QString qtFileFilter(const QString& windowsFilter)
{
    const QStringList parts = windowsFilter.split(QLatin1Char('|'));
    QStringList filters;
    // "A (*.zip)|*.zip||" splits into four parts, and the empty third one ends the loop; a last
    // label without a pattern is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString label = parts.at(i).trimmed();
        if (label.isEmpty())
            break;
        const QString raw = parts.at(i + 1).trimmed();
        // A label that shows its own pattern gets the converted one instead.
        const QString shown = QLatin1Char('(') + raw + QLatin1Char(')');
        // Compared before the conversion, so "B(*.*)" becomes "B (*)".
        if (label.endsWith(shown))
            label = label.chopped(shown.size()).trimmed();
        QStringList patterns = raw.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == QStringLiteral("*.*"))
                pattern = QStringLiteral("*");
        }
        filters << label + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

}  // namespace platform
