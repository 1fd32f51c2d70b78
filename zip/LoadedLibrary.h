#pragma once

#include <string>

namespace zip {

// A library that only some archives need (a compression method, AES, the code-page detector),
// loaded the first time one of them is read instead of at every start of the program. The
// package still depends on it; when it is missing all the same, using it raises a CZipException
// (unsupported) that names it, and everything else goes on working.
class LoadedLibrary {
public:
    explicit LoadedLibrary(const char* soname);

    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    // What the library calls name, as a T (a function type or an object's type), or the exception.
    template <typename T>
    T* get(const char* name) const
    {
        return reinterpret_cast<T*>(address(name));
    }

private:
    void* address(const char* name) const;

    std::string m_soname;
    void* m_handle;  // never closed: the functions taken from it live until the process ends
};

}  // namespace zip
