/*
 * Gives the shellext tests their common tools: it runs kerboext as a child process, writes the
 * settings it reads, and puts a recording script where Kerbo would be. A test normally creates the
 * recorder, stores its path with ImpostaPathExe, runs kerboext and then asks the recorder for the
 * arguments. The settings go into the current user's part of the shared Registry, so they stay set
 * until a test changes them.
 */
#include "ProvaKerboExt.h"

#include "Registry.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

using platform::Registry;
using platform::RegistryRoot;
using platform::RegistryValue;

namespace {

const QString chiaveKerbo = QStringLiteral("Software\\Lumvane\\Kerbo");
const QString chiaveImpostazioni = QStringLiteral("Software\\Lumvane\\Kerbo\\Impostazioni");

void ImpostaNumero(const QString& strNome, std::optional<int> nValore)
{
    Registry& registro = Registry::shared();
    if (nValore)
        registro.setValue(RegistryRoot::CurrentUser, chiaveImpostazioni, strNome,
                          RegistryValue::dword(static_cast<std::uint32_t>(*nValore)));
    else
        registro.deleteValue(RegistryRoot::CurrentUser, chiaveImpostazioni, strNome);
}

}  // namespace

QString ProgrammaKerboExt()
{
    return QStringLiteral(KERBO_PROGRAM_DIR "/kerboext");
}

QString LibreriaKerboExt()
{
    return QStringLiteral(KERBO_PROGRAM_DIR "/libKerboExt.so");
}

// A run that fails to start or outlasts a minute gives back the untouched default, -1 with both
// texts empty. A crash also gives -1 but keeps what the program had printed.
EsecuzioneKerboExt EseguiKerboExt(const QStringList& aArgomenti, const QProcessEnvironment& ambiente,
                                  const QString& strCartella)
{
    EsecuzioneKerboExt esecuzione;
    QProcess processo;
    processo.setProcessEnvironment(ambiente);
    if (!strCartella.isEmpty())
        processo.setWorkingDirectory(strCartella);
    processo.start(ProgrammaKerboExt(), aArgomenti);
    if (!processo.waitForFinished(60000)) {
        processo.kill();
        // Waits for the killed process to end, so the QProcess is not destroyed while its child
        // still runs.
        processo.waitForFinished();
        return esecuzione;
    }
    esecuzione.strUscita = QString::fromUtf8(processo.readAllStandardOutput());
    esecuzione.strErrori = QString::fromUtf8(processo.readAllStandardError());
    if (processo.exitStatus() == QProcess::NormalExit)
        esecuzione.nUscita = processo.exitCode();
    return esecuzione;
}

void ImpostaEstensione(std::optional<int> nUsaShellExt, std::optional<int> nShellSmart)
{
    // The key is created first, so it exists even when both values are then removed.
    Registry::shared().createKey(RegistryRoot::CurrentUser, chiaveImpostazioni);
    ImpostaNumero(QStringLiteral("UsaShellExt"), nUsaShellExt);
    ImpostaNumero(QStringLiteral("ShellSmart"), nShellSmart);
}

void ImpostaPathExe(const QString& strProgramma)
{
    Registry::shared().setValue(RegistryRoot::CurrentUser, chiaveKerbo, QStringLiteral("PathExe"),
                                RegistryValue::string(strProgramma));
}

RegistratoreAvvio::RegistratoreAvvio(QString strCartella)
    : m_strCartella(std::move(strCartella)), m_strProgramma(m_strCartella + QStringLiteral("/kerbo-registratore"))
{
    // Written aside and renamed, so a reader never sees half the arguments.
    QFile programma(m_strProgramma);
    if (!programma.open(QIODevice::WriteOnly))
        return;
    programma.write("#!/bin/sh\n"
                    "dir=$(dirname \"$0\")\n"
                    "printf '%s\\0' \"$@\" > \"$dir/avvio.tmp\" && mv \"$dir/avvio.tmp\" \"$dir/avvio\"\n");
    programma.close();
    programma.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Polls every 20 ms until the script's rename makes the file appear; if it never does, open fails
// and the result is empty. Two arguments arrive as "a\0b\0", which splits into "a", "b" and an
// empty tail. A start without arguments reads as one empty string, because printf still prints its
// format once.
std::optional<QStringList> RegistratoreAvvio::Argomenti(int nAttesaMs) const
{
    const QString strAvvio = m_strCartella + QStringLiteral("/avvio");
    QDeadlineTimer limite(nAttesaMs);
    while (!QFile::exists(strAvvio) && !limite.hasExpired())
        QTest::qWait(20);
    QFile avvio(strAvvio);
    if (!avvio.open(QIODevice::ReadOnly))
        return std::nullopt;
    QStringList aArgomenti = QString::fromUtf8(avvio.readAll()).split(QChar(u'\0'));
    aArgomenti.removeLast();  // after the last terminator
    return aArgomenti;
}
