/*
 * Turns the public strings of one file type into class-registry keys. The caller fills the fields,
 * then RegSetAllInfo runs the steps, which write through SetRegistryValue. A failed write makes
 * the result false but undoes nothing and does not stop the later ones.
 */
#include "CFileTypeAccess.h"

#include "CLVRegistro.h"

namespace {
constexpr int radiceClassi = 77;
}

void CFileTypeAccess::ClearAllData()
{
    for (QString* pStringa :
         {&m_strExtension, &m_strShellOpenCommand, &m_strShellNewCommand, &m_strShellNewFileName, &m_strContentType,
          &m_strDocumentClassName, &m_strDocumentDescription, &m_strDocumentCLSID, &m_strDocumentShellOpenCommand,
          &m_strDocumentDefaultIcon, &m_strDocumentShellPrintCommand})
        pStringa->clear();
}

bool CFileTypeAccess::RegSetAllInfo()
{
    // Each result goes into its own variable because calls chained with && would stop at the first
    // failure.
    const bool bEstensione = RegSetExtension();
    const bool bTipo = RegSetDocumentType();
    const bool bClsid = RegSetCLSID();
    const bool bShell = RegSetShellInfo();
    return bEstensione && bTipo && bClsid && bShell;
}

bool CFileTypeAccess::RegSetExtension()
{
    if (m_strExtension.isEmpty())
        return false;
    // "ZIP" becomes the key ".ZIP", whose default value names the document class. An empty class
    // name makes this write fail, yet the open command is still attempted.
    const QString strChiave = QLatin1Char('.') + m_strExtension;
    bool bRiuscito = SetRegistryValue(strChiave, m_strDocumentClassName);
    if (!m_strShellOpenCommand.isEmpty())
        bRiuscito =
            SetRegistryValue(strChiave + QStringLiteral("\\shell\\open\\command"), m_strShellOpenCommand) && bRiuscito;
    return bRiuscito;
}

bool CFileTypeAccess::RegSetDocumentType()
{
    if (m_strDocumentClassName.isEmpty())
        return false;
    // A missing description yields false here, while the icon and the command, both optional, are
    // still written.
    bool bRiuscito = SetRegistryValue(m_strDocumentClassName, m_strDocumentDescription);
    if (!m_strDocumentDefaultIcon.isEmpty())
        bRiuscito =
            SetRegistryValue(m_strDocumentClassName + QStringLiteral("\\DefaultIcon"), m_strDocumentDefaultIcon) &&
            bRiuscito;
    if (!m_strShellOpenCommand.isEmpty())
        bRiuscito = SetRegistryValue(m_strDocumentClassName + QStringLiteral("\\shell\\open\\command"),
                                     m_strShellOpenCommand) &&
                    bRiuscito;
    return bRiuscito;
}

bool CFileTypeAccess::RegSetCLSID()
{
    return true;
}

bool CFileTypeAccess::RegSetShellInfo()
{
    return true;
}

bool CFileTypeAccess::SetRegistryValue(const QString& strChiave, const QString& strDati)
{
    // Empty data is refused, so an existing default value cannot be blanked through this method.
    if (strChiave.isEmpty() || strDati.isEmpty())
        return false;
    CLVRegistro registro;
    registro.SetRoot(radiceClassi);
    return registro.Create(strChiave) && registro.WriteString(QString(), strDati);
}
