#include "KerboResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares the registration function where it is used, so it must be called
// from the global namespace.
static void registerKerboQrc()
{
    Q_INIT_RESOURCE(kerbo);
}

void initKerboResources()
{
    static const bool registered = (registerKerboQrc(), true);
    Q_UNUSED(registered);
}
