/*
 * Runs one mtools program to its end, keeps its output and error text, and sorts such error text
 * into a FloppyStatus. run waits in short slices so that windows keep repainting when it is called
 * on the application's thread. classify looks at words alone and relies on the messages being in
 * English.
 */
#include "MtoolsCommand.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <utility>

namespace platform {

namespace {

// A real drive that hangs is given up after this long.
constexpr qint64 longestRunMs = 10 * 60 * 1000;
constexpr int pollMs = 40;

bool onWindowThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

bool containsAny(const QString& text, std::initializer_list<const char*> words)
{
    for (const char* word : words) {
        if (text.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

}  // namespace

MtoolsCommand::MtoolsCommand(QString tool, QStringList arguments, QString configuration)
    : m_tool(std::move(tool)), m_arguments(std::move(arguments)), m_configuration(std::move(configuration))
{
}

bool MtoolsCommand::run()
{
    m_output.clear();
    m_errors.clear();
    const QString program = QStandardPaths::findExecutable(m_tool);
    if (program.isEmpty()) {
        m_errors = QStringLiteral("cannot run %1: mtools is not installed").arg(m_tool);
        return false;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Asks for untranslated messages, which classify matches, while UTF-8 still allows file names
    // beyond ASCII.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    if (!m_configuration.isEmpty())
        environment.insert(QStringLiteral("MTOOLSRC"), m_configuration);
    QProcess process;
    process.setProcessEnvironment(environment);
    // A tool that asks a question meets the end of input instead of waiting for an answer nobody
    // can type.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, m_arguments);
    QElapsedTimer clock;
    clock.start();
    const bool paint = onWindowThread();
    // waitForFinished also returns false when the process never started, so the state is checked
    // too, or the loop would run on until the time limit.
    while (!process.waitForFinished(pollMs) && process.state() != QProcess::NotRunning) {
        if (clock.elapsed() > longestRunMs) {
            process.kill();
            process.waitForFinished();
            m_errors = m_tool + QStringLiteral(": no answer from the drive");
            return false;
        }
        // User input is held back so that a click cannot start another action while this call is
        // still running.
        if (paint)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    m_output = process.readAllStandardOutput();
    m_errors = QString::fromUtf8(process.readAllStandardError()).trimmed();
    if (process.error() == QProcess::FailedToStart) {
        m_errors = m_tool + QStringLiteral(": ") + process.errorString();
        return false;
    }
    // The exit code means something only after a normal exit, not after a crash.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

FloppyStatus MtoolsCommand::classify(const QString& messages, bool writing)
{
    const QString text = messages.toLower();
    // The order of the tests decides. "Can't open /dev/fd0: Permission denied" lacks the second
    // part here and goes on to the next test, which gives WriteProtected when writing and Failed
    // when reading.
    if (text.contains(QLatin1String("can't open")) &&
        containsAny(text, {"no such file", "no such device", "no medium"}))
        return FloppyStatus::NoDisk;
    if (containsAny(text, {"permission denied", "read-only file system", "write protect"}))
        return writing ? FloppyStatus::WriteProtected : FloppyStatus::Failed;
    if (containsAny(text, {"non dos media", "input/output error", "i/o error", "read error"}))
        return FloppyStatus::Unreadable;
    if (text.contains(QLatin1String("disk full")))
        return FloppyStatus::DiskFull;
    if (text.contains(QLatin1String("not found")))
        return FloppyStatus::NotFound;
    return FloppyStatus::Failed;
}

}  // namespace platform
