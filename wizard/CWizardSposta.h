#pragma once

#include "CWizardClass.h"

#include <functional>
#include <memory>

// The move task: choose an archive, move it onto floppies (or, when it lies on drive A:, onto
// the hard disk). The moves themselves are the application's; the task owns the document of its
// archive and hands it to them.
class CWizardSposta : public CWizardClass {
public:
    // A move of the document's archive; true when it succeeded.
    using Spostamento = std::function<bool(CKerboDoc&)>;

    CWizardSposta();
    ~CWizardSposta() override;

    void Finish() override;
    void IniziaTask() override;
    void ApriDaRigaComando(const QString& strPercorso) override;

    // The application's moves onto floppies and from a floppy to the hard disk.
    void ImpostaSpostamenti(Spostamento suFloppy, Spostamento suDisco);

    // An empty path asks for the archive in the open dialog.
    void OpenArchive(const QString& strPercorso);
    void MoveArchive();

    QString Archivio() const { return m_strArchivio; }
    bool Spostato() const { return m_bSpostato; }
    const CKerboDoc* Documento() const { return m_pDoc.get(); }

private:
    // What DRIVE says: where the archive goes.
    QString Unita() const;
    void RiempiApri();
    void RiempiSposta();
    void RiempiFine();

    std::unique_ptr<CKerboDoc> m_pDoc;
    QString m_strArchivio;
    bool m_bSpostato = false;
    Spostamento m_suFloppy;
    Spostamento m_suDisco;
};
