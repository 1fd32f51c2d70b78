// The build fits the stub to its exact length: padded with zero bytes when smaller, refused
// (and removed, so the next build tries again) when larger.

#include "StubTrailer.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Checks the size of the built stub and the CMake script that fits a stub to a given size. One
// test compares the program on disk and the size StubTrailer declares with the same number. The
// other writes a file of known bytes, runs sfx/FitStub.cmake on it in a child process with a
// target of 4096, and looks at what the script left behind.
class TestMisuraStub : public QObject {
    Q_OBJECT
private slots:
    void builtStubHasTheExactLength();
    void fit_data();
    void fit();
};

namespace {

// Returns the script's exit code, or -1 when CMake did not start, crashed or took over a minute.
// The caller can so tell a refusal, a positive code, from a run that proved nothing.
int Adatta(const QString& strFile, qint64 nDimensione)
{
    QProcess cmake;
    cmake.start(QStringLiteral(KERBO_CMAKE_COMMAND),
                {QStringLiteral("-DSTUB=") + strFile, QStringLiteral("-DSIZE=") + QString::number(nDimensione),
                 QStringLiteral("-P"), QStringLiteral(KERBO_SOURCE_DIR "/sfx/FitStub.cmake")});
    if (!cmake.waitForFinished(60000) || cmake.exitStatus() != QProcess::NormalExit)
        return -1;
    return cmake.exitCode();
}

// The letters a to z repeated, with no zero byte among them, so content and padding cannot be
// confused.
QByteArray Contenuto(qint64 nDimensione)
{
    QByteArray dati(nDimensione, '\0');
    for (qint64 i = 0; i < nDimensione; ++i)
        dati[i] = static_cast<char>('a' + i % 26);
    return dati;
}

}  // namespace

void TestMisuraStub::builtStubHasTheExactLength()
{
    QFile stub(QStringLiteral(KERBO_PROGRAM_DIR "/autoestro"));
    QCOMPARE(stub.size(), qint64{143360});
    QCOMPARE(StubTrailer::StubSize, qint64{143360});
    QVERIFY(stub.permissions().testFlag(QFileDevice::ExeOwner));
}

void TestMisuraStub::fit_data()
{
    QTest::addColumn<qint64>("dimensione");
    QTest::addColumn<bool>("accettato");
    QTest::newRow("smaller") << qint64{1000} << true;
    QTest::newRow("exact") << qint64{4096} << true;
    QTest::newRow("one byte larger") << qint64{4097} << false;
}

void TestMisuraStub::fit()
{
    QFETCH(qint64, dimensione);
    QFETCH(bool, accettato);
    QTemporaryDir cartella;
    const QString strFile = cartella.filePath(QStringLiteral("stub"));
    QFile file(strFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(Contenuto(dimensione));
    file.close();

    const int nUscita = Adatta(strFile, 4096);

    QVERIFY(nUscita >= 0);
    QCOMPARE(nUscita == 0, accettato);
    if (!accettato) {
        QVERIFY(!QFile::exists(strFile));
        return;
    }
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray dati = file.readAll();
    QCOMPARE(dati.size(), 4096);
    QCOMPARE(dati.left(dimensione), Contenuto(dimensione));
    // For 1000 bytes this compares 3096 zeros; for exactly 4096 both sides are empty.
    QCOMPARE(dati.mid(dimensione), QByteArray(4096 - dimensione, '\0'));
}

QTEST_MAIN(TestMisuraStub)
#include "tst_misura_stub.moc"
