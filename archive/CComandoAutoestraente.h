#pragma once

class CKerboDoc;

// The command "Crea uno Zip Autoscompattante" (32802): asks for the program's name and the
// folder it will suggest, writes the self-extracting file from the open archive and says how
// it went.
class CComandoAutoestraente {
public:
    enum { ID = 32802 };

    explicit CComandoAutoestraente(CKerboDoc& doc);

    // False when the dialog was cancelled or the file could not be written.
    bool Esegui();

private:
    CKerboDoc& m_doc;
};
