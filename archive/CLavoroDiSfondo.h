#pragma once

#include <functional>

// Runs a long piece of work of the ZIP layer on a thread of its own while the calling thread
// goes on calling attesa (once at the start, then about every 17 ms), so that its windows stay painted; returns when the
// work is done and raises what the work raised. When no thread can be started, or the work may
// need to ask something (a multi-disk set asks for its disks), the calling thread does it.
class CLavoroDiSfondo {
public:
    static void Esegui(const std::function<void()>& lavoro, const std::function<void()>& attesa,
                       bool bSulThreadChiamante = false);
};
