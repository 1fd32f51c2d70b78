/*
 * Looks a text up in the string table by its Testo number.
 */
#include "TestiTrascinamento.h"

#include "StringTable.h"

QString TestiTrascinamento::Stringa(Testo nTesto)
{
    return StringTable::kerbo().text(nTesto);
}
