#pragma once

#include "ComTypes.h"

#include <QString>

// The library's module: the objects alive and the locks taken by hosts (both counted with
// atomic operations, objects may live on several threads), and where the library lies.
class ComModule {
public:
    static void ObjectCreated();
    static void ObjectDestroyed();
    static void Lock();
    static void Unlock();
    // True when no object is alive and no lock is held.
    static bool CanUnload();

    // The library file's full path, and the folder that holds it and kerboext.
    static QString ModulePath();
    static QString ModuleFolder();
};
