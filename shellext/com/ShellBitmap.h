#pragma once

#include "ShellMenu.h"

#include <QImage>

// A bitmap resource of the extension, as the window system's bitmap handle holds one.
class ShellBitmap {
public:
    explicit ShellBitmap(QImage image) : m_image(std::move(image)) {}
    const QImage& image() const { return m_image; }

private:
    QImage m_image;
};

// Bitmap resource nId of the module the caller lives in (":/kerboext/bitmaps/NNN.xpm"), or
// null when it has none.
HBITMAP LoadBitmapResource(int nId);
BOOL DeleteObject(HBITMAP hBitmap);
