#pragma once

#include <QString>

// The description of a shortcut.
struct CShellLinkInfo {
    QString m_sTarget;
    QString m_sArguments;
    QString m_sDescription;
    quint16 m_wHotkey = 0;
    QString m_sIconLocation;
    int m_nIconIndex = 0;
    int m_nShowCmd = 1;  // shown normally
    QString m_sWorkingDirectory;
};
