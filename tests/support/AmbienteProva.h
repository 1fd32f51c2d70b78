#pragma once

// A clean world for each test case: an empty registry, no private base, scripted dialogs, the
// documents' questions and wait dialog as a program with windows shows them, and a shell that
// only records.

#include "CInterazioneUi.h"
#include "CKerboDoc.h"
#include "PrivateRuntime.h"
#include "Registry.h"
#include "Shell.h"
#include "UiService.h"
#include "XdgPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

#include <memory>

struct AmbienteProva {
    platform::ScriptedUiService ui;
    platform::RecordingShell shell;

    // The folders this fixture empties are the run's own: CTest gives each test a scratch world;
    // a test program started by hand makes one of its own first, so that it never empties the
    // settings and data of the person who runs it.
    static void ProteggiCartelleUtente()
    {
        static const bool bFatto = [] {
            if (qEnvironmentVariableIsSet("KERBO_PROVA_MONDO"))
                return true;
            const QByteArray mondo = QFile::encodeName(QDir::tempPath()) + "/kerbo-prova-XXXXXX";
            QByteArray modello = mondo;
            if (!::mkdtemp(modello.data()))
                qFatal("no scratch folder for the test");
            const QString strMondo = QFile::decodeName(modello);
            for (const char* variabile : {"KERBO_REGISTRY_DIR", "TMPDIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "HOME",
                                          "XDG_RUNTIME_DIR", "KERBO_NATIVE_EXTENSIONS_DIR"}) {
                const QString strCartella = strMondo + QLatin1Char('/') + QString::fromLatin1(variabile).toLower();
                QDir().mkpath(strCartella);
                qputenv(variabile, QFile::encodeName(strCartella));
            }
            QFile::setPermissions(qEnvironmentVariable("XDG_RUNTIME_DIR"),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            qputenv("KERBO_PROVA_MONDO", QFile::encodeName(strMondo));
            return true;
        }();
        Q_UNUSED(bFatto);
    }

    AmbienteProva()
    {
        ProteggiCartelleUtente();
        Svuota(platform::Registry::shared().directory());
        // Made afresh by the runtime itself: a folder made here would not be private (0700).
        QDir(platform::PrivateRuntime::basePath()).removeRecursively();
        QDir(platform::PrivateRuntime::runtimeFolder()).removeRecursively();
        QString errore;
        platform::PrivateRuntime::prepareBase(&errore);
        platform::PrivateRuntime::prepareRuntimeFolder();
        Svuota(platform::XdgPaths::dataHome());
        Svuota(platform::XdgPaths::configHome());
        platform::UiService::setCurrent(&ui);
        platform::Shell::setCurrent(&shell);
        CKerboDoc::ImpostaInterazionePredefinita(&CInterazioneUi::Predefinita());
    }
    ~AmbienteProva()
    {
        CKerboDoc::ImpostaInterazionePredefinita(nullptr);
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
