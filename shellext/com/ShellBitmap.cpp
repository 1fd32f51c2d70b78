/*
 * Turns numbered Qt resources into heap-allocated picture handles, null when the image cannot be
 * loaded, and deletes them again.
 */
#include "ShellBitmap.h"

HBITMAP LoadBitmapResource(int nId)
{
    QImage immagine(QStringLiteral(":/kerboext/bitmaps/%1.xpm").arg(nId));
    if (immagine.isNull())
        return nullptr;
    return new ShellBitmap(std::move(immagine), nId);
}

BOOL DeleteObject(HBITMAP hBitmap)
{
    if (!hBitmap)
        return FALSE;
    delete hBitmap;
    return TRUE;
}
