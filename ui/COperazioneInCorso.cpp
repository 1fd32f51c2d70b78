#include "COperazioneInCorso.h"

#include "CAttendere.h"

#include <QApplication>

int COperazioneInCorso::s_nAttive = 0;

bool COperazioneInCorso::Attiva()
{
    if (s_nAttive > 0)
        return true;
    // Every long operation shows the wait dialog while it runs.
    const QWidgetList aFinestre = QApplication::topLevelWidgets();
    for (const QWidget* pFinestra : aFinestre)
        if (qobject_cast<const CAttendere*>(pFinestra) && pFinestra->isVisible())
            return true;
    return false;
}
