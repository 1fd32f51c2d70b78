/*
 * Opens a shared library when the object is constructed and looks up its symbols on demand; a
 * failure of either is raised as unsupported, with the library's name and dlerror's text.
 */
#include "LoadedLibrary.h"

#include "CZipException.h"

#include <dlfcn.h>

namespace zip {

namespace {

std::string lastError()
{
    const char* error = ::dlerror();
    return error ? error : "unknown error";
}

}  // namespace

LoadedLibrary::LoadedLibrary(const char* soname) : m_soname(soname), m_handle(::dlopen(soname, RTLD_NOW | RTLD_LOCAL))
{
    if (m_handle == nullptr)
        raise(ZipCause::unsupported, "library " + m_soname + " cannot be loaded: " + lastError());
}

void* LoadedLibrary::address(const char* name) const
{
    ::dlerror();
    // The call above drops any older error, so the text reported below belongs to this lookup.
    void* found = ::dlsym(m_handle, name);
    if (found == nullptr)
        raise(ZipCause::unsupported, std::string(name) + " is missing from " + m_soname + ": " + lastError());
    return found;
}

}  // namespace zip
