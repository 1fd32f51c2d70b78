#pragma once

#include "CWizardClass.h"

#include <memory>

// The add task: open an existing archive, add files to it (or merge another archive into it),
// close it at the end. The task owns the document of its archive.
class CWizardAggiungi : public CWizardClass {
public:
    CWizardAggiungi();
    ~CWizardAggiungi() override;

    void Finish() override;
    void IniziaTask() override;
    void ApriDaRigaComando(const QString& strPercorso) override;

    // An empty path asks for the archive in the open dialog.
    void OpenArchive(const QString& strPercorso);
    void AddFiles();
    void CloseArchive();

    QString Archivio() const { return m_strArchivio; }
    bool FileAggiunti() const { return m_bFileAggiunti; }
    bool AggiuntaRiuscita() const { return m_bAggiuntaRiuscita; }
    bool Aperto() const { return m_bAperto; }
    const CKerboDoc* Documento() const { return m_pDoc.get(); }

private:
    QString TestoFile() const;
    void RiempiApri();
    void RiempiAggiungi();
    void RiempiFine();

    std::unique_ptr<CKerboDoc> m_pDoc;
    QString m_strArchivio;
    bool m_bFileAggiunti = false;
    // The files the last add could not read, for the end page.
    QStringList m_aNonLetti;
    bool m_bAggiuntaRiuscita = true;
    bool m_bAperto = true;
};
