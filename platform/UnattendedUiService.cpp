/*
 * Sets up a scripted UI service from the environment or for a run without a screen. The answers
 * file is read whole in the constructor and becomes the queue of the base class; from then on each
 * dialog shown comes back through recorded, which appends it to the transcript, echoes it, or
 * both.
 */
#include "UiService.h"

#include "TranscriptFile.h"

#include <QFile>

#include <cstdio>

namespace platform {

namespace {

QStringList readAnswerWords(const QString& answersFile)
{
    QStringList words;
    QFile file(answersFile);
    // No name and an unreadable file both give an empty queue, so every dialog is answered as
    // closed.
    if (answersFile.isEmpty() || !file.open(QIODevice::ReadOnly))
        return words;
    const QString content = QString::fromUtf8(file.readAll());
    for (QString line : content.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Blank lines carry no answer; they only come from editing the file by hand.
        if (!line.isEmpty())
            words.append(line);
    }
    return words;
}

}  // namespace

UnattendedUiService::UnattendedUiService(const QString& answersFile, const QString& transcriptFile)
    : ScriptedUiService(readAnswerWords(answersFile)), m_transcriptFile(transcriptFile)
{
}

bool UnattendedUiService::requestedByEnvironment()
{
    // A variable that is set but empty counts as absent.
    return !qEnvironmentVariableIsEmpty(answersVariable) || !qEnvironmentVariableIsEmpty(transcriptVariable);
}

UnattendedUiService* UnattendedUiService::fromEnvironment()
{
    if (!requestedByEnvironment())
        return nullptr;
    return new UnattendedUiService(qEnvironmentVariable(answersVariable), transcriptFromEnvironment());
}

UnattendedUiService* UnattendedUiService::forHeadlessRun()
{
    // Two empty paths mean no answers and no transcript; the echo is switched on afterwards, as
    // the constructor leaves it off.
    auto* service = new UnattendedUiService({}, {});
    service->m_bEchoMessages = true;
    return service;
}

QString UnattendedUiService::transcriptFromEnvironment()
{
    return qEnvironmentVariable(transcriptVariable);
}

QString UnattendedUiService::transcriptLine(const ShownDialog& shown)
{
    return TranscriptFile::line(shown);
}

void UnattendedUiService::recorded(const ShownDialog& shown)
{
    if (!m_transcriptFile.isEmpty())
        TranscriptFile(m_transcriptFile).append(shown);
    // Only message boxes are echoed; other kinds, such as file dialogs, reach just the transcript.
    if (m_bEchoMessages && shown.kind == QLatin1String("messaggio")) {
        const QString line = shown.caption + QStringLiteral(": ") + shown.text + QLatin1Char('\n');
        std::fputs(line.toLocal8Bit().constData(), stderr);
    }
}

}  // namespace platform
