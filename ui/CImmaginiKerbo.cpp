#include "CImmaginiKerbo.h"

#include <QHash>
#include <QMimeDatabase>
#include <QStandardPaths>

// Resources of a static library are registered only when asked for; outside any namespace, as
// the registration macro requires.
static void RegistraRisorseUi()
{
    Q_INIT_RESOURCE(kerboui);
}

namespace {

QIcon Risorsa(const QString& strNome)
{
    static const bool bRegistrate = (RegistraRisorseUi(), true);
    Q_UNUSED(bRegistrate);
    return QIcon(QStringLiteral(":/ui/immagini/") + strNome + QStringLiteral(".png"));
}

}  // namespace

namespace CImmaginiKerbo {

QIcon Archivio()
{
    return Risorsa(QStringLiteral("archivio"));
}

QIcon Cartella()
{
    QIcon icona;
    icona.addPixmap(Risorsa(QStringLiteral("cartella")).pixmap(32), QIcon::Normal);
    icona.addPixmap(Risorsa(QStringLiteral("cartella_aperta")).pixmap(32), QIcon::Selected);
    return icona;
}

QIcon FileGenerico()
{
    return Risorsa(QStringLiteral("file"));
}

QIcon Barra(int nImmagine)
{
    return Risorsa(QStringLiteral("barra%1").arg(nImmagine));
}

QIcon Stato()
{
    return Risorsa(QStringLiteral("stato"));
}

QIcon PerTipoMime(const QString& strMime)
{
    if (strMime.isEmpty())
        return FileGenerico();
    static const QMimeDatabase database;
    // Without a desktop theme (offscreen, bare window managers) the common default serves.
    static const bool bTema = [] {
        if (!QIcon::themeName().isEmpty() && QIcon::themeName() != QStringLiteral("hicolor"))
            return true;
        QStringList aPercorsi = QIcon::themeSearchPaths();
        for (const QString& strDati : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
            aPercorsi << strDati + QStringLiteral("/icons");
        QIcon::setThemeSearchPaths(aPercorsi);
        QIcon::setThemeName(QStringLiteral("Adwaita"));
        return true;
    }();
    Q_UNUSED(bTema);
    // Looking a name up in the theme walks its folders: found icons are kept for every window,
    // and the generic name is only tried when the type's own is missing.
    static QHash<QString, QIcon> trovate;
    if (const auto it = trovate.constFind(strMime); it != trovate.constEnd())
        return *it;
    const QMimeType tipo = database.mimeTypeForName(strMime);
    if (!tipo.isValid())
        return FileGenerico();
    QIcon icona = QIcon::fromTheme(tipo.iconName());
    if (icona.isNull())
        icona = QIcon::fromTheme(tipo.genericIconName());
    if (icona.isNull())
        icona = FileGenerico();
    return *trovate.insert(strMime, icona);
}

}  // namespace CImmaginiKerbo
