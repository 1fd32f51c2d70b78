#pragma once

#include <QString>

// One file type as the class registry describes it. Every write creates or opens a key under
// the classes root and sets its default value; nothing is written for a missing name or data.
class CFileTypeAccess {
public:
    virtual ~CFileTypeAccess() = default;

    virtual void ClearAllData();
    virtual bool RegSetAllInfo();
    virtual bool RegSetExtension();
    virtual bool RegSetDocumentType();
    virtual bool RegSetCLSID();
    virtual bool RegSetShellInfo();

    QString m_strExtension;  // without the dot
    QString m_strShellOpenCommand;
    QString m_strShellNewCommand;
    QString m_strShellNewFileName;
    QString m_strContentType;
    QString m_strDocumentClassName;  // the ProgID
    QString m_strDocumentDescription;
    QString m_strDocumentCLSID;
    QString m_strDocumentShellOpenCommand;
    QString m_strDocumentDefaultIcon;
    QString m_strDocumentShellPrintCommand;

protected:
    static bool SetRegistryValue(const QString& strChiave, const QString& strDati);
};
