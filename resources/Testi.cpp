/*
 * Passes the id to Kerbo's table, which gives an empty text for an unknown number.
 */
#include "Testi.h"

#include "StringTable.h"

QString Testo::Stringa(Id nId)
{
    return StringTable::kerbo().text(nId);
}
