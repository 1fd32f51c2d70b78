#pragma once

#include <memory>

namespace platform {
class Shell;
class UnattendedUiService;
}  // namespace platform

// What a run of Kerbo sets up for itself once its application object exists, with or without
// windows: the program's names and language, and, when nobody is there to answer (the
// environment asks for an unattended run, or there is no screen), the UI service and the shell
// for nobody. It puts the defaults back when it goes.
class CAmbienteEsecuzione {
public:
    CAmbienteEsecuzione(bool bNonPresidiato, bool bSenzaSchermo);
    ~CAmbienteEsecuzione();
    CAmbienteEsecuzione(const CAmbienteEsecuzione&) = delete;
    CAmbienteEsecuzione& operator=(const CAmbienteEsecuzione&) = delete;

    // Nobody answers: the services for nobody are installed.
    bool SenzaPersona() const { return m_pUi != nullptr; }

private:
    std::unique_ptr<platform::UnattendedUiService> m_pUi;
    std::unique_ptr<platform::Shell> m_pShell;
};
