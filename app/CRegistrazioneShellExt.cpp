/*
 * Registers an extension library by calling the entry points it exports, and checks in the
 * registry whether this program's copy is the registered one. RegistraAllAvvio joins the two,
 * registering only if the option is on and the check fails. The same path, from PercorsoLibreria,
 * is both compared and loaded.
 */
#include "CRegistrazioneShellExt.h"

#include "CLVRegistro.h"
#include "COptions.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

#include <cstdint>

namespace {

const QString chiaveServer = QStringLiteral("CLSID\\{6B1D7A52-3C90-4E27-9F14-2A8C5D0E7B31}\\InprocServer32");
const QString chiaveImpostazioni = QStringLiteral("Software\\Lumvane\\Kerbo\\Impostazioni");

using PuntoIngresso = std::int32_t (*)();

}  // namespace

// An empty folder means the application's own, which requires the QCoreApplication to exist
// already.
CRegistrazioneShellExt::CRegistrazioneShellExt(QString strCartellaProgramma)
    : m_strCartellaProgramma(strCartellaProgramma.isEmpty() ? QCoreApplication::applicationDirPath()
                                                            : std::move(strCartellaProgramma))
{
}

QString CRegistrazioneShellExt::PercorsoLibreria() const
{
    return QFileInfo(m_strCartellaProgramma + QStringLiteral("/libKerboExt.so")).absoluteFilePath();
}

bool CRegistrazioneShellExt::Registrata() const
{
    CLVRegistro registro;
    registro.SetRoot(CLVRegistro::HKCR);
    if (!registro.Open(chiaveServer, false))
        return false;
    // The full path is compared, so a copy registered from another folder counts as not
    // registered.
    return registro.ReadString(QString(), false) == PercorsoLibreria();
}

bool CRegistrazioneShellExt::Registra()
{
    return Esegui("DllRegisterServer");
}

bool CRegistrazioneShellExt::Deregistra()
{
    return Esegui("DllUnregisterServer");
}

bool CRegistrazioneShellExt::Esegui(const char* strPuntoIngresso)
{
    if (!QFileInfo::exists(PercorsoLibreria()))
        return false;
    // Loaded once and left loaded: the library is small and a later call finds it again.
    QLibrary libreria(PercorsoLibreria());
    const auto pPuntoIngresso = reinterpret_cast<PuntoIngresso>(libreria.resolve(strPuntoIngresso));
    // A failed load or a missing symbol gives a null pointer, hence the test before the call.
    // Results follow the COM convention: negative is failure, 0 and 1 are both success.
    return pPuntoIngresso && pPuntoIngresso() >= 0;
}

void CRegistrazioneShellExt::RegistraAllAvvio(const COptions& opzioni)
{
    // The tests run left to right, so Registra is reached only when needed, and the settings are
    // touched only after a new registration succeeds.
    if (opzioni.Valore(QStringLiteral("UsaShellExt")) == 0 || Registrata() || !Registra())
        return;
    CLVRegistro impostazioni;
    if (!impostazioni.Open(chiaveImpostazioni, true))
        return;
    for (const char* strNome : {"UsaShellExt", "ShellSmart"}) {
        const QString strValore = QString::fromLatin1(strNome);
        impostazioni.ReadDWORD(strValore, true, opzioni.Valore(strValore));
    }
}
