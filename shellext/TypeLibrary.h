#pragma once

#include <QString>

namespace platform {
class Registry;
}

// KerboExt's type library ("KerboExt 1.0 Type Library", library KERBOEXTLib, coclass
// KerboShellExt with the dual interface IKerboShellExt and no members of its own) lives in the
// library itself. Registering it records its identity where type libraries are found: the
// LIBID with its version and the file that holds it, and the interface that belongs to it.
class TypeLibrary {
public:
    static bool Register(platform::Registry& registro, const QString& strModulo);
    // Removes this version, the LIBID when no other version is left, and the interface.
    static bool Unregister(platform::Registry& registro);
};
