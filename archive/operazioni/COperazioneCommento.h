#pragma once

#include "COperazione.h"

// Commenting the archive or one entry: the comment dialog (CCommento) with the comment as it is,
// then, on "Salva", the refusals of an archive that takes no change and the comment written to
// the file at once; a comment that could not be written leaves the archive as it was and says so.
class COperazioneCommento : public COperazione {
public:
    COperazioneCommento(CKerboDoc& doc, CContestoApplicazione& contesto);

    // nIndice -1: the archive's comment. True when a new comment was written.
    bool Esegui(int nIndice, const QString& strSoggetto);
};
