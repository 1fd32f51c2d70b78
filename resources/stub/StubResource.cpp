#include "StubResource.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares the registration function where it is used: the global namespace.
static void registerStubResource()
{
    Q_INIT_RESOURCE(kerbostub);
}

QString StubResource::path()
{
    static const bool registered = (registerStubResource(), true);
    Q_UNUSED(registered);
    return QStringLiteral(":/EXE/201");
}
