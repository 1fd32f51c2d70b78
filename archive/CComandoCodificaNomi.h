#pragma once

class CKerboDoc;

// The command "Codifica dei nomi…": asks in which code page the names of the open archive that
// do not say theirs are read, reads them so at once and remembers the choice for the archive.
class CComandoCodificaNomi {
public:
    explicit CComandoCodificaNomi(CKerboDoc& doc) : m_doc(doc) {}

    // True when the names were read again: the window rebuilds its tree and its list.
    bool Esegui();

private:
    CKerboDoc& m_doc;
};
