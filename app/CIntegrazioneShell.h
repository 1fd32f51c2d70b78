#pragma once

#include <QString>

// Kerbo's ties with the desktop, renewed at every start and at every OK of the options: the
// ".zip" association (in the class registry and for the desktop), the template for new
// archives, the program path and the "Send To" shortcut.
class CIntegrazioneShell {
public:
    // strProgramma: Kerbo's full path.
    explicit CIntegrazioneShell(QString strProgramma);

    void IntegrazioneAvvio();
    void AssociaZip();
    bool CreaCollegamentoInviaA();
    bool RimuoviCollegamentoInviaA();
    // The class library's registration of the document type.
    void RegistraTipoDocumento();

    QString Comando() const;
    QString CartellaProgramma() const;
    static QString PercorsoCollegamentoInviaA();
    static QString PercorsoVoceDesktop();

private:
    void ProiettaAssociazioneSulDesktop();
    void CopiaModelloNuovoZip();

    QString m_strProgramma;
};
