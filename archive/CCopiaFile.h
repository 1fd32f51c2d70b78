#pragma once

#include <QString>

// Copies an archive file, replacing the target: between folders of the hard disk, onto the
// drive A: and off it. A failed copy leaves an old target as it was; a file copied onto itself
// is already there.
class CCopiaFile {
public:
    static bool Copia(const QString& strDa, const QString& strA);
    // Both paths name one file (on the floppy, names compare without regard to case).
    static bool StessoFile(const QString& strDa, const QString& strA);

private:
    static bool CopiaLocale(const QString& strDa, const QString& strA);
    static bool DaFloppyAFloppy(const QString& strDa, const QString& strA);
};
