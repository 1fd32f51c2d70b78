#pragma once

#include "CWizardClass.h"

#include <memory>

// The extract task: choose an archive, choose the destination folder (a folder named after the
// archive, beside it, is proposed until one is chosen), extract everything, open the
// destination. The task owns the document of its archive.
class CWizardEstrai : public CWizardClass {
public:
    CWizardEstrai();
    ~CWizardEstrai() override;

    void Finish() override;
    void IniziaTask() override;
    void ApriDaRigaComando(const QString& strPercorso) override;

    // An empty path asks for the archive in the open dialog.
    void OpenArchive(const QString& strPercorso);
    void ChooseDestination();
    void Extract();
    void Explore();

    QString Archivio() const { return m_strArchivio; }
    QString Destinazione() const { return m_strDestinazione; }
    bool DestinazioneProposta() const { return m_bProposta; }
    // The folder proposed for an archive: beside it, named after it; empty on the drive A:.
    static QString Proposta(const QString& strArchivio);
    bool Estratto() const { return m_bEstratto; }
    const CKerboDoc* Documento() const { return m_pDoc.get(); }

private:
    bool EstraiDocumento();
    // Where the folder browser starts: the destination, or the folder it would go in.
    QString CartellaIniziale() const;
    void RiempiApri();
    void RiempiDove();
    void RiempiEstrai();
    void RiempiFine();

    std::unique_ptr<CKerboDoc> m_pDoc;
    QString m_strArchivio;
    QString m_strDestinazione;
    bool m_bProposta = false;
    bool m_bEstratto = false;
};
