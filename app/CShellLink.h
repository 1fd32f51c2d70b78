#pragma once

#include "CShellLinkInfo.h"

// A shortcut, saved on this desktop as a desktop entry that starts the target.
class CShellLink {
public:
    void SetShellLinkInfo(const CShellLinkInfo& info) { m_sli = info; }
    const CShellLinkInfo& GetShellLinkInfo() const { return m_sli; }

    bool Save(const QString& sFilename);
    const QString& SavedFileName() const { return m_sFilename; }

private:
    CShellLinkInfo m_sli;
    QString m_sFilename;
};
