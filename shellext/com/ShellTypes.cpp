/*
 * Frees a medium through pUnkForRelease or by deleting hGlobal, then clears it.
 */
#include "ShellTypes.h"

void ReleaseStgMedium(STGMEDIUM* pMedium)
{
    if (!pMedium)
        return;
    if (pMedium->pUnkForRelease)
        pMedium->pUnkForRelease->Release();
    else
        delete pMedium->hGlobal;
    pMedium->hGlobal = nullptr;
    pMedium->pUnkForRelease = nullptr;
    pMedium->tymed = 0;
}
