/*
 * Shows page files and decides where each navigation goes. Link clicks and Naviga both end in
 * doSetSource, which asks InstradaNavigazione first and loads the target only when the answer is
 * false; derived classes change the routing by overriding that method.
 */
#include "CHtmlCtrl.h"

#include "Shell.h"

#include <QFileInfo>
#include <QUrl>

CHtmlCtrl::CHtmlCtrl(QWidget* pParent) : QTextBrowser(pParent)
{
    setOpenLinks(true);
    // With this off, clicked web links also reach doSetSource, where the routing sends them to the
    // desktop.
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
}

CHtmlCtrl* CHtmlCtrl::CreaAlPostoDi(QWidget* pSegnaposto)
{
    auto* pControllo = new CHtmlCtrl(pSegnaposto->parentWidget());
    pControllo->setGeometry(pSegnaposto->geometry());
    pControllo->setObjectName(pSegnaposto->objectName());
    // Deleted only after its parent, geometry and name have been read.
    delete pSegnaposto;
    pControllo->show();
    return pControllo;
}

void CHtmlCtrl::Naviga(const QString& strPercorso)
{
    const QUrl url = QUrl::fromLocalFile(QFileInfo(strPercorso).absoluteFilePath());
    // Setting the address already shown would not read the file again, so a page filled anew needs
    // reload.
    if (source() == url)
        reload();
    else
        setSource(url);
}

QString CHtmlCtrl::NomeLinkApp(const QString& strDestinazione)
{
    if (!strDestinazione.startsWith(QLatin1String("app:"), Qt::CaseInsensitive))
        return {};
    // Four characters are the length of "app:"; "APP:Apri" gives "Apri".
    return strDestinazione.mid(4);
}

bool CHtmlCtrl::IsIndirizzoWeb(const QString& strDestinazione)
{
    const QString strMinuscolo = strDestinazione.toLower();
    // The address may stand anywhere in the target, not just at its start.
    return strMinuscolo.contains(QLatin1String("http:")) || strMinuscolo.contains(QLatin1String("https:"));
}

void CHtmlCtrl::OnAppLink(const QString& strNome)
{
    emit linkApp(strNome);
}

bool CHtmlCtrl::InstradaNavigazione(const QString& strDestinazione)
{
    if (strDestinazione.startsWith(QLatin1String("app:"), Qt::CaseInsensitive)) {
        OnAppLink(NomeLinkApp(strDestinazione));
        return true;
    }
    if (IsIndirizzoWeb(strDestinazione)) {
        platform::Shell::current().openPath(strDestinazione);
        return true;
    }
    return false;
}

void CHtmlCtrl::doSetSource(const QUrl& url, QTextDocument::ResourceType tipo)
{
    if (!InstradaNavigazione(url.toString()))
        QTextBrowser::doSetSource(url, tipo);
}
