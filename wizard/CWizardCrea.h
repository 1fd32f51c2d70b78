#pragma once

#include "CWizardClass.h"

#include <memory>

// The create task: name a new archive, fill it with files, close it at the end. The task owns
// the document of the archive it creates.
class CWizardCrea : public CWizardClass {
public:
    CWizardCrea();
    ~CWizardCrea() override;

    void Finish() override;
    void IniziaTask() override;

    void CreateArchive();
    void AddFiles();
    void CloseArchive();

    QString Archivio() const { return m_strArchivio; }
    bool FileScelti() const { return m_bFileScelti; }
    const CKerboDoc* Documento() const { return m_pDoc.get(); }

private:
    QString ScegliNome() const;
    void RiempiApri();
    void RiempiAggiungi();
    void RiempiFine();

    std::unique_ptr<CKerboDoc> m_pDoc;
    QString m_strArchivio;
    bool m_bFileScelti = false;
};
