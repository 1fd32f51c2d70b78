#pragma once

#include <QString>

class COptions;

// Puts KerboExt, the file managers' "Lumvane Kerbo" menu, in place or takes it away, as a
// registration tool does: libKerboExt.so is loaded from the program folder and its own
// registration entry point runs (its keys in the class registry and the file-manager hooks).
// The options dialog calls Registra or Deregistra when `UsaShellExt` changes.
class CRegistrazioneShellExt {
public:
    // strCartellaProgramma: the folder of kerbo, libKerboExt.so and kerboext; by default the
    // running program's.
    explicit CRegistrazioneShellExt(QString strCartellaProgramma = QString());

    QString PercorsoLibreria() const;
    // The class registry names this folder's library as KerboExt's server.
    bool Registrata() const;

    bool Registra();
    bool Deregistra();

    // At start: registers once while the options ask for the extension, and then stores the
    // two settings it reads, when they are missing, as the options have them. The extension
    // reads a missing value as 0, which would leave its menu empty.
    void RegistraAllAvvio(const COptions& opzioni);

private:
    bool Esegui(const char* strPuntoIngresso);

    QString m_strCartellaProgramma;
};
