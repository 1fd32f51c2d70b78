#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// 1.44 MB floppy images for the tests, made with mformat and read back with mtools' own -i
// option: apart from the drive under test, so what it wrote is checked by another road.
class FloppyImages {
public:
    explicit FloppyImages(QString folder);

    static constexpr quint64 blankFreeBytes = 1457664;

    QString path(const QString& name) const;
    // A blank DOS disk; every disk made gets a serial number of its own.
    QString blank(const QString& name);
    // Write-protected: a blank disk whose file has no write permission.
    QString readOnly(const QString& name);
    // 1.44 MB of zeros: a disk that is not a DOS disk.
    QString notDos(const QString& name);
    // A disk whose root folder has no free slot left (16 slots, all taken).
    QString rootFull(const QString& name);
    // A blank disk with a folder of that name.
    QString withFolder(const QString& name, const QString& folder);
    // A blank disk with a file that leaves freeBytes free.
    QString filledTo(const QString& name, quint64 freeBytes);

    // What a folder of the disk holds, "A:/name" as mtools lists it; empty when nothing or
    // unreadable.
    static QStringList files(const QString& image, const QString& folder = {});
    static QString label(const QString& image);
    static QByteArray read(const QString& image, const QString& name);
    static bool put(const QString& image, const QByteArray& content, const QString& name);
    static quint64 freeBytes(const QString& image);
    static QByteArray contents(const QString& image);

    // A program's standard output, and whether it exited 0; standard error goes to the log.
    static bool runTool(const QString& program, const QStringList& arguments, QByteArray* output = nullptr);

private:
    QString format(const QString& name, const QStringList& options);

    QString m_folder;
    unsigned m_nextSerial = 0x4b455230;
};
