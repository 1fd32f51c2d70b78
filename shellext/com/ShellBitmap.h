#pragma once

#include "ShellMenu.h"

#include <QImage>

// A bitmap resource of the extension, as the window system's bitmap handle holds one.
class ShellBitmap {
public:
    ShellBitmap(QImage image, int resource) : m_image(std::move(image)), m_resource(resource) {}
    const QImage& image() const { return m_image; }
    // The resource number it was loaded from.
    int resource() const { return m_resource; }

private:
    QImage m_image;
    int m_resource = 0;
};

// Bitmap resource nId of the module the caller lives in (":/kerboext/bitmaps/NNN.xpm"), or
// null when it has none.
HBITMAP LoadBitmapResource(int nId);
BOOL DeleteObject(HBITMAP hBitmap);
