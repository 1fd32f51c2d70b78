/*
 * Gives the process its Qt names, locale, UI service and shell on construction and withdraws the
 * last two on destruction, so the instance must outlive whatever uses them.
 */
#include "CAmbienteEsecuzione.h"

#include "Shell.h"
#include "UiService.h"
#include "UnattendedShell.h"

#include <QCoreApplication>
#include <QLocale>

CAmbienteEsecuzione::CAmbienteEsecuzione(bool bNonPresidiato, bool bSenzaSchermo)
{
    QCoreApplication::setApplicationName(QStringLiteral("Kerbo"));
    QCoreApplication::setOrganizationName(QStringLiteral("Lumvane"));
    // The program speaks Italian whatever the desktop's language: type names, numbers, dates.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    if (bNonPresidiato) {
        m_pUi.reset(platform::UnattendedUiService::fromEnvironment());
        m_pShell = platform::UnattendedShell::fromEnvironment();
    } else if (bSenzaSchermo) {
        // m_pShell stays null in this case, so only the UI service is replaced.
        m_pUi.reset(platform::UnattendedUiService::forHeadlessRun());
    }
    platform::UiService::setCurrent(m_pUi.get());
    platform::Shell::setCurrent(m_pShell.get());
}

CAmbienteEsecuzione::~CAmbienteEsecuzione()
{
    // Cleared before the owning members are destroyed, so neither current pointer dangles.
    platform::UiService::setCurrent(nullptr);
    platform::Shell::setCurrent(nullptr);
}
