#pragma once

// A clean world for each test case: an empty registry, no private base, scripted dialogs and a
// shell that only records.

#include "Registry.h"
#include "PrivateRuntime.h"
#include "Shell.h"
#include "UiService.h"
#include "XdgPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

struct AmbienteProva {
    platform::ScriptedUiService ui;
    platform::RecordingShell shell;

    AmbienteProva()
    {
        Svuota(platform::Registry::shared().directory());
        Svuota(platform::PrivateRuntime::basePath());
        QString errore;
        platform::PrivateRuntime::prepareBase(&errore);
        Svuota(platform::XdgPaths::dataHome());
        Svuota(platform::XdgPaths::configHome());
        platform::UiService::setCurrent(&ui);
        platform::Shell::setCurrent(&shell);
    }
    ~AmbienteProva()
    {
        platform::UiService::setCurrent(nullptr);
        platform::Shell::setCurrent(nullptr);
    }
    AmbienteProva(const AmbienteProva&) = delete;
    AmbienteProva& operator=(const AmbienteProva&) = delete;

    static void Svuota(const QString& strCartella)
    {
        QDir cartella(strCartella);
        if (cartella.exists())
            cartella.removeRecursively();
        QDir().mkpath(strCartella);
    }

    QStringList Mostrati(const QString& strTipo) const
    {
        QStringList didascalie;
        for (const auto& mostrato : ui.shown())
            if (mostrato.kind == strTipo)
                didascalie << mostrato.caption;
        return didascalie;
    }
};
