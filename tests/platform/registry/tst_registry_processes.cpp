/*
 * Stress-tests the registry's hive file with real processes: eight writers sharing one folder,
 * then a single writer killed at a random moment, over and over. Both tests start the separate
 * registry_writer program on a fresh temporary folder, passing it the folder and a mode word, and
 * judge what is left on disk. The first reads the values back through Registry; the second parses
 * the raw file with HiveFormat, so damage surfaces as a parse error with its text. Both require at
 * the end that no *.bad* file lies in the folder.
 */
#include "HiveFormat.h"
#include "Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <memory>
#include <vector>

using platform::HiveFormat;
using platform::HiveKey;
using platform::Registry;
using platform::RegistryRoot;
using platform::RegistryValue;

namespace {

const QString testKey = QStringLiteral("Software\\Prova");

QString writerProgram()
{
    // The helper is looked up beside the test's own executable, so both must be built into the
    // same directory.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/registry_writer");
}

}  // namespace

class TstRegistryProcesses : public QObject {
    Q_OBJECT

private slots:
    void concurrentWritersLoseNothing()
    {
        const QTemporaryDir folder;
        constexpr int writers = 8;
        constexpr int valuesEach = 25;
        std::vector<std::unique_ptr<QProcess>> processes;
        for (int i = 0; i < writers; ++i) {
            // A QProcess can be neither copied nor moved, so the vector holds pointers to them.
            auto& process = processes.emplace_back(std::make_unique<QProcess>());
            process->setProcessChannelMode(QProcess::ForwardedChannels);
            process->start(writerProgram(), {folder.path(), QStringLiteral("values"), QStringLiteral("P%1_").arg(i),
                                             QString::number(valuesEach)});
        }
        // Waiting begins only after the last start; a wait inside the start loop would run the
        // writers one after another and test no contention.
        for (auto& process : processes) {
            QVERIFY(process->waitForFinished(120000));
            QCOMPARE(process->exitStatus(), QProcess::NormalExit);
            QCOMPARE(process->exitCode(), 0);
        }

        const Registry registry(folder.path());
        // 8 writers with 25 values each give 200 distinct names, P0_0 to P7_24, and Ultimo makes
        // 201. An update overwritten by another process would lower the count.
        QCOMPARE(registry.valueNames(RegistryRoot::CurrentUser, testKey).size(), writers * valuesEach + 1);
        for (int i = 0; i < writers; ++i) {
            for (int k = 0; k < valuesEach; ++k) {
                const QString name = QStringLiteral("P%1_%2").arg(i).arg(k);
                QCOMPARE(registry.value(RegistryRoot::CurrentUser, testKey, name),
                         RegistryValue::dword(static_cast<std::uint32_t>(k)));
            }
        }
        QVERIFY(registry.value(RegistryRoot::CurrentUser, testKey, QStringLiteral("Ultimo")));
        QVERIFY(QDir(folder.path()).entryList({QStringLiteral("*.bad*")}).isEmpty());
    }

    void killedWriterLeavesAWholeHive()
    {
        const QTemporaryDir folder;
        const QString hivePath = Registry(folder.path()).hiveFilePath(RegistryRoot::CurrentUser);
        const HiveFormat format(QStringLiteral("HKEY_CURRENT_USER"));
        qsizetype lastCount = 0;
        int interruptedWrites = 0;
        for (int round = 0; round < 25; ++round) {
            QProcess writer;
            writer.setProcessChannelMode(QProcess::SeparateChannels);
            writer.start(writerProgram(), {folder.path(), QStringLiteral("grow")});
            // The hive must exist when it is opened below, even in the first round, so the kill is
            // timed from the writer's first output.
            QVERIFY(writer.waitForReadyRead(60000));
            // The upper bound is exclusive: the pause lasts 5 to 149 ms, which spreads the kills
            // over different points of a write.
            QThread::msleep(QRandomGenerator::global()->bounded(5u, 150u));
            ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
            QVERIFY(writer.waitForFinished(60000));
            // A leftover .new file counts as a write cut short. The number is only reported, since
            // random timing cannot guarantee one.
            if (QFile::exists(hivePath + QStringLiteral(".new")))
                ++interruptedWrites;

            QFile file(hivePath);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QString error;
            const std::optional<HiveKey> hive = format.parse(file.readAll(), &error);
            QVERIFY2(hive, qPrintable(error));
            const HiveKey* key = hive->findKey({QStringLiteral("Software"), QStringLiteral("Prova")});
            QVERIFY(key);
            // Zavorra is the one value besides the V<n>, hence the 1 subtracted from the count
            // below.
            QCOMPARE(key->value(QStringLiteral("Zavorra"))->data.size(), qsizetype{256 * 1024});
            // Each write adds the next V<n>: a whole hive holds V0 to V<count-1> and nothing else.
            const auto count = static_cast<qsizetype>(key->values().size()) - 1;
            // The rounds share one folder, so the count may stand still but not shrink: fewer
            // values than last time would mean that data already on disk was lost.
            QVERIFY(count >= lastCount);
            for (qsizetype n = 0; n < count; ++n)
                QCOMPARE(*key->value(QStringLiteral("V%1").arg(n)),
                         RegistryValue::dword(static_cast<std::uint32_t>(n)));
            lastCount = count;
        }
        QVERIFY(lastCount > 0);
        QVERIFY(QDir(folder.path()).entryList({QStringLiteral("*.bad*")}).isEmpty());
        qInfo("%lld values written, %d writes interrupted", static_cast<long long>(lastCount), interruptedWrites);
    }
};

QTEST_GUILESS_MAIN(TstRegistryProcesses)
#include "tst_registry_processes.moc"
