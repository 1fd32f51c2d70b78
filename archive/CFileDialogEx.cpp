/*
 * Turns the stored settings into one file dialog request and keeps the answer in the object.
 * Percorsi and m_nSalvaPercorso describe the latest DoModal call, so they are read after it
 * returns true.
 */
#include "CFileDialogEx.h"

#include "FileFilter.h"
#include "UiService.h"

QString CFileDialogEx::TestoCasella()
{
    return QStringLiteral("Salva il percorso originale");
}

QString CFileDialogEx::TestoEtichetta()
{
    return QStringLiteral("Selezionare :");
}

CFileDialogEx::CFileDialogEx(const QString& strTitolo, const QString& strFiltro, const QString& strCartella,
                             bool bSceltaMultipla)
    : m_strTitolo(strTitolo), m_strFiltro(strFiltro), m_strCartella(strCartella), m_bSceltaMultipla(bSceltaMultipla)
{
}

bool CFileDialogEx::DoModal()
{
    platform::FileDialogRequest richiesta;
    using Tipo = platform::FileDialogRequest::Kind;
    // Folders win over the multiple-choice flag, which counts only when ScegliAncheCartelle was
    // not called.
    richiesta.kind = m_bCartelle ? Tipo::OpenFilesAndFolders : m_bSceltaMultipla ? Tipo::OpenFiles : Tipo::OpenFile;
    richiesta.caption = m_strTitolo;
    richiesta.directory = m_strCartella;
    richiesta.filter = platform::qtFileFilter(m_strFiltro);
    richiesta.confirmOverwrite = false;
    richiesta.checkBoxText = TestoCasella();
    richiesta.labelText = TestoEtichetta();
    richiesta.checkBoxChecked = false;

    const platform::FileDialogResult scelta = platform::UiService::current().fileDialog(richiesta);
    // Cleared before the answer is tested, so a cancel after an earlier success leaves no old
    // paths and the check box state at 0.
    m_aPercorsi.clear();
    m_nSalvaPercorso = 0;
    if (!scelta.accepted || scelta.paths.isEmpty())
        return false;
    m_aPercorsi = scelta.paths;
    m_nSalvaPercorso = scelta.checkBox ? 1 : 0;
    return true;
}
