/*
 * Writes GUIDs as registry text and backs the shell's allocator with malloc and free.
 */
#include "ComTypes.h"

#include <cstdlib>

QString GuidText(const GUID& guid)
{
    QString strTesto = QStringLiteral("{%1-%2-%3-")
                           .arg(guid.Data1, 8, 16, QLatin1Char('0'))
                           .arg(guid.Data2, 4, 16, QLatin1Char('0'))
                           .arg(guid.Data3, 4, 16, QLatin1Char('0'));
    // The last eight bytes form two groups, split after the second byte: 9F 14 2A 8C 5D 0E 7B 31
    // becomes "9F14-2A8C5D0E7B31".
    for (std::size_t i = 0; i < sizeof(guid.Data4); ++i) {
        if (i == 2)
            strTesto += QLatin1Char('-');
        strTesto += QStringLiteral("%1").arg(guid.Data4[i], 2, 16, QLatin1Char('0'));
    }
    return strTesto.toUpper() + QLatin1Char('}');
}

void* CoTaskMemAlloc(std::size_t cb)
{
    return std::malloc(cb);
}

void CoTaskMemFree(void* pv)
{
    std::free(pv);
}
