/*
 * Counts live objects and host locks in two atomic counters and allows unloading just when both
 * are zero; the address of one counter also leads the dynamic loader to the library's own file.
 */
#include "ComModule.h"

#include <QFileInfo>

#include <atomic>
#include <dlfcn.h>

namespace {

std::atomic<long> g_nOggetti{0};
std::atomic<long> g_nBlocchi{0};

}  // namespace

void ComModule::ObjectCreated()
{
    g_nOggetti.fetch_add(1);
}

void ComModule::ObjectDestroyed()
{
    g_nOggetti.fetch_sub(1);
}

void ComModule::Lock()
{
    g_nBlocchi.fetch_add(1);
}

void ComModule::Unlock()
{
    g_nBlocchi.fetch_sub(1);
}

bool ComModule::CanUnload()
{
    return g_nOggetti.load() == 0 && g_nBlocchi.load() == 0;
}

QString ComModule::ModulePath()
{
    Dl_info info{};
    // Any address inside the library names its file.
    if (dladdr(&g_nOggetti, &info) == 0 || !info.dli_fname)
        return {};
    // The loader may report a relative name, so it is made absolute.
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
}

QString ComModule::ModuleFolder()
{
    return QFileInfo(ModulePath()).absolutePath();
}
