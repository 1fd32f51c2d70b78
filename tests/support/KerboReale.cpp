/*
 * Runs the kerbo program as a separate process and collects what it showed. EseguiKerbo writes the
 * answers to a file, passes that path and the transcript's path in two environment variables,
 * waits, then loads the transcript into the result. Righe filters those lines by kind afterwards.
 */
#include "KerboReale.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

QStringList EsecuzioneKerbo::Righe(const QString& strTipo) const
{
    QStringList aRighe;
    // The tab belongs to the match, so a kind that merely begins like another one is not mixed
    // with it. The kind and the tab stay in the returned line.
    for (const QString& strRiga : aTrascrizione)
        if (strRiga.startsWith(strTipo + QLatin1Char('\t')))
            aRighe << QString(strRiga).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    return aRighe;
}

EsecuzioneKerbo EseguiKerbo(const QString& strProgramma, const QStringList& aArgomenti, const QStringList& aRisposte,
                            int nAttesaMs)
{
    EsecuzioneKerbo esecuzione;
    QTemporaryDir cartella;
    const QString strRisposte = cartella.filePath(QStringLiteral("risposte"));
    const QString strTrascrizione = cartella.filePath(QStringLiteral("trascrizione"));
    QFile risposte(strRisposte);
    if (!risposte.open(QIODevice::WriteOnly))
        return esecuzione;
    for (const QString& strRisposta : aRisposte)
        risposte.write((strRisposta + QLatin1Char('\n')).toUtf8());
    // Closing flushes the answers to disk before the program starts.
    risposte.close();

    QProcess kerbo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("KERBO_RISPOSTE"), strRisposte);
    ambiente.insert(QStringLiteral("KERBO_TRASCRIZIONE"), strTrascrizione);
    kerbo.setProcessEnvironment(ambiente);
    kerbo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    kerbo.start(strProgramma, aArgomenti);
    // Another instance may live in the calling process: its events keep flowing meanwhile.
    QDeadlineTimer limite(nAttesaMs);
    while (kerbo.state() != QProcess::NotRunning && !limite.hasExpired())
        QTest::qWait(20);
    // After a kill nUscita keeps its -1, but the transcript written so far is still read below.
    if (kerbo.state() != QProcess::NotRunning) {
        kerbo.kill();
        kerbo.waitForFinished();
    } else if (kerbo.exitStatus() == QProcess::NormalExit) {
        esecuzione.nUscita = kerbo.exitCode();
    }
    QFile trascrizione(strTrascrizione);
    if (trascrizione.open(QIODevice::ReadOnly))
        esecuzione.aTrascrizione =
            QString::fromUtf8(trascrizione.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return esecuzione;
}
