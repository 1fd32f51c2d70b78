// The other process of the platform tests. Modes:
//   client SOCKET LENGTH       connects, prints the title, posts NUOVA_ISTANZA LENGTH
//   serve SOCKET TITLE         listens and answers until it is killed
//   arguments OUTFILE ARGS...  writes its arguments to OUTFILE as a JSON array
//   unattended                 asks one question and makes one shell request through the
//                              services the environment chooses, then waits to be killed
#include "InstanceChannel.h"
#include "UiService.h"
#include "UnattendedShell.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

void say(const QString& line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

int runClient(const QString& socketPath, qint64 length)
{
    platform::InstanceClient client;
    if (!client.connectTo(socketPath, 5000))
        return 1;
    say(client.windowTitle());
    const bool posted = client.postNewInstance(length);
    client.release();
    return posted ? 0 : 2;
}

int runServer(const QString& socketPath, const QString& title)
{
    platform::InstanceServer server([title] { return title; });
    if (!server.listen(socketPath))
        return 1;
    say(QStringLiteral("pronto"));
    return QCoreApplication::exec();
}

int writeArguments(const QString& outFile, const QStringList& arguments)
{
    // Written whole and renamed into place: the test waits for the file to appear.
    QSaveFile file(outFile);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(QJsonDocument(QJsonArray::fromStringList(arguments)).toJson());
    return file.commit() ? 0 : 1;
}

int runUnattended()
{
    const std::unique_ptr<platform::UnattendedUiService> ui(platform::UnattendedUiService::fromEnvironment());
    const std::unique_ptr<platform::UnattendedShell> shell = platform::UnattendedShell::fromEnvironment();
    if (!ui || !shell)
        return 1;
    platform::UiService::setCurrent(ui.get());
    platform::Shell::setCurrent(shell.get());
    const platform::Answer answer = platform::UiService::current().messageBox(
        platform::MessageIcon::Question, QStringLiteral("Domanda"), QStringLiteral("Sovrascrivere\n\"a.txt\"?"),
        platform::MessageButtons::YesNoCancel);
    platform::DialogAnswer pressed;
    pressed.button = answer;
    say(platform::wordFromAnswer(pressed));
    platform::Shell::current().startProgram(QStringLiteral("kerbo"), {QStringLiteral("?Apri?/archivi/a b.zip?")});
    say(QStringLiteral("pronto"));
    // Lines must already be in the transcript now: the test reads it, then kills us.
    QTextStream(stdin).readAll();
    platform::UiService::setCurrent(nullptr);
    platform::Shell::setCurrent(nullptr);
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString mode = arguments.value(0);
    if (mode == QLatin1String("client") && arguments.size() == 3)
        return runClient(arguments.at(1), arguments.at(2).toLongLong());
    if (mode == QLatin1String("serve") && arguments.size() == 3)
        return runServer(arguments.at(1), arguments.at(2));
    if (mode == QLatin1String("arguments") && arguments.size() >= 2)
        return writeArguments(arguments.at(1), arguments.mid(2));
    if (mode == QLatin1String("unattended"))
        return runUnattended();
    return 64;
}
