/*
 * Looks up the wizard's texts by number in the kerbo string table.
 */
#include "TestiWizard.h"

#include "StringTable.h"

QString TestiWizard::Stringa(Testo nTesto)
{
    return StringTable::kerbo().text(nTesto);
}
