#include "CAutoestroApp.h"
#include "MissingQtTranslations.h"
#include "UiService.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char* argv[])
{
    // Nothing waits for a person in an unattended run, and nothing is drawn on a screen.
    if (platform::UnattendedUiService::requestedByEnvironment() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication applicazione(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Autoestro"));
    QApplication::setOrganizationName(QStringLiteral("Lumvane"));
    // Italian whatever the desktop's language, Qt's folder browser too when its texts are there.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    QTranslator traduzioneQt;
    if (traduzioneQt.load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traduzioneQt);
    platform::MissingQtTranslations mancanti;
    QApplication::installTranslator(&mancanti);
    return CAutoestroApp().Esegui();
}
