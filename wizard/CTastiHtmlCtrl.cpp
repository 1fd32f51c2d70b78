/*
 * Translates the bar's link names into signals for the window; "skin" also makes the bar load its
 * own page again.
 */
#include "CTastiHtmlCtrl.h"

#include "CWHtmlCtrl.h"

#include <QPointer>

CTastiHtmlCtrl::CTastiHtmlCtrl(QWidget* pParent) : CHtmlCtrl(pParent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void CTastiHtmlCtrl::MostraBarra()
{
    if (m_pPannello)
        Naviga(m_pPannello->Cartella() + QStringLiteral("barrabassa.htm"));
}

void CTastiHtmlCtrl::OnAppLink(const QString& strNome)
{
    CHtmlCtrl::OnAppLink(strNome);
    if (strNome == QLatin1String("classico")) {
        emit comando(ID_OK);
    } else if (strNome == QLatin1String("esci")) {
        emit comando(ID_ANNULLA);
    } else if (strNome == QLatin1String("about")) {
        emit comando(ID_INFORMAZIONI);
    } else if (strNome == QLatin1String("guida")) {
        emit comando(ID_GUIDA);
    } else if (strNome == QLatin1String("skin")) {
        // A slot of the signal may destroy this bar while it runs. The guarded pointer is then
        // null, and the members are not touched again.
        const QPointer<CTastiHtmlCtrl> pQuesta(this);
        emit cambioStile();
        if (pQuesta)
            MostraBarra();
    }
}
