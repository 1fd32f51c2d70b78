#include "CImmaginiKerbo.h"

#include <QCoreApplication>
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

// Icons made once and handed out again: a tree of a large archive asks for the folder icon
// thousands of times, and theme lookups walk folders on the disk. Pixmaps must not outlive the
// application object, so the icons go with it.
QHash<QString, QIcon>& Fatte()
{
    static QHash<QString, QIcon> fatte;
    return fatte;
}

template <class Crea>
QIcon Una(const QString& strChiave, Crea crea)
{
    QHash<QString, QIcon>& fatte = Fatte();
    if (const auto it = fatte.constFind(strChiave); it != fatte.constEnd())
        return *it;
    if (fatte.isEmpty())
        qAddPostRoutine([] { Fatte().clear(); });
    return *fatte.insert(strChiave, crea());
}

QIcon Risorsa(const QString& strNome)
{
    static const bool bRegistrate = (RegistraRisorseUi(), true);
    Q_UNUSED(bRegistrate);
    return Una(strNome,
               [&strNome] { return QIcon(QStringLiteral(":/ui/immagini/") + strNome + QStringLiteral(".png")); });
}

}  // namespace

namespace CImmaginiKerbo {

QIcon Archivio()
{
    // Drawn apart for 16 pixels: the tall 32-pixel picture shrinks to a thin stripe.
    return Una(QStringLiteral("*archivio"), [] {
        QIcon icona;
        icona.addPixmap(Risorsa(QStringLiteral("archivio16")).pixmap(16));
        icona.addPixmap(Risorsa(QStringLiteral("archivio")).pixmap(32));
        return icona;
    });
}

QIcon Cartella()
{
    return Una(QStringLiteral("*cartella"), [] {
        QIcon icona;
        icona.addPixmap(Risorsa(QStringLiteral("cartella")).pixmap(32), QIcon::Normal);
        icona.addPixmap(Risorsa(QStringLiteral("cartella_aperta")).pixmap(32), QIcon::Selected);
        return icona;
    });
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
    // The generic name is only tried when the type's own is missing.
    return Una(QStringLiteral("mime:") + strMime, [&strMime] {
        const QMimeType tipo = database.mimeTypeForName(strMime);
        QIcon icona;
        if (tipo.isValid()) {
            icona = QIcon::fromTheme(tipo.iconName());
            if (icona.isNull())
                icona = QIcon::fromTheme(tipo.genericIconName());
        }
        return icona.isNull() ? FileGenerico() : icona;
    });
}

}  // namespace CImmaginiKerbo
