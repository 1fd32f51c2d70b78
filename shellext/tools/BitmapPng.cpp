// Build tool: writes the extension's bitmaps as PNG files, for the file managers' own menus.
// Usage: kerbo_bitmap_png SOURCE TARGET

#include <QImage>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fputs("usage: kerbo_bitmap_png SOURCE TARGET\n", stderr);
        return 2;
    }
    const QImage image(QString::fromLocal8Bit(argv[1]));
    if (image.isNull() || !image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "kerbo_bitmap_png: cannot turn %s into %s\n", argv[1], argv[2]);
        return 1;
    }
    return 0;
}
