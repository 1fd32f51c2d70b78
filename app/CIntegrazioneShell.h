#pragma once

#include "UiService.h"

#include <QString>

// Kerbo's ties with the desktop, renewed at every start and at every OK of the options: the
// ".zip" association (in the class registry and for the desktop), the template for new
// archives, the program path and the "Send To" shortcut.
class CIntegrazioneShell {
public:
    // strProgramma: Kerbo's full path.
    explicit CIntegrazioneShell(QString strProgramma);

    // How the association question is put (the answer, and the check box that stops it): a
    // dialog for a person (CConfermaAssociazione::Chiedi), by default a question without a window.
    using DomandaAssociazione = void (*)(platform::Answer* pRisposta, bool* pNonMostrare);
    void IntegrazioneAvvio(DomandaAssociazione chiediAssociazione = nullptr);
    void AssociaZip();
    bool CreaCollegamentoInviaA();
    bool RimuoviCollegamentoInviaA();
    // The class library's registration of the document type.
    void RegistraTipoDocumento();

    QString Comando() const;
    QString CartellaProgramma() const;
    static QString PercorsoCollegamentoInviaA();
    static QString PercorsoVoceDesktop();
    // The desktop entry installed with the program (the package's, in $XDG_DATA_DIRS) that
    // starts this very program; empty when there is none.
    QString VoceInstallata() const;

private:
    // The desktop entry at the path starts this program (its Exec names it, or a link to it).
    bool AvviaQuestoProgramma(const QString& strVoce) const;
    void ProiettaAssociazioneSulDesktop();
    void CopiaModelloNuovoZip();

    QString m_strProgramma;
};
