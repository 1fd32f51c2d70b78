// The ./kerbo script of the repository, run in a copy of the tree where cmake, the program and
// the package check are stand-ins that record their calls.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <utime.h>

namespace {

// Creates the parent folders, replaces any earlier content and reports a short write as false. The
// owner's execute bit is added last, for the files that are run as programs.
bool Scrivi(const QString& strPercorso, const QByteArray& contenuto, bool bEseguibile = false)
{
    QDir().mkpath(QFileInfo(strPercorso).path());
    QFile file(strPercorso);
    if (!file.open(QIODevice::WriteOnly) || file.write(contenuto) != contenuto.size())
        return false;
    file.close();
    return !bEseguibile || file.setPermissions(file.permissions() | QFile::ExeOwner);
}

// A file that cannot be opened reads as empty, so comparing the call log with an empty array also
// passes when no fake program ever created it.
QByteArray Leggi(const QString& strPercorso)
{
    QFile file(strPercorso);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An hour ago, so that a file written now is newer.
void Invecchia(const QString& strPercorso)
{
    const time_t quando = time(nullptr) - 3600;
    const utimbuf tempi{quando, quando};
    ::utime(QFile::encodeName(strPercorso).constData(), &tempi);
}

struct Esito {
    // Stays -1 when the script does not finish, so such a run cannot pass for an exit code of 0.
    int nUscita = -1;
    QByteArray uscita;
    QByteArray errori;
};

}  // namespace

class TestScriptKerbo : public QObject {
    Q_OBJECT
    QTemporaryDir m_albero;
    // The call log: the path reaches the fake programs through the REGISTRO_FINTI variable, and
    // each call appends a line to it.
    QString m_strRegistro;

    QString Percorso(const QString& strRelativo) const { return m_albero.filePath(strRelativo); }

    Esito Esegui()
    {
        QProcess script;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        // The finti folder goes first so that cmake resolves to the fake one; the rest of PATH is
        // still needed for tools such as basename.
        ambiente.insert(QStringLiteral("PATH"),
                        Percorso(QStringLiteral("finti")) + QLatin1Char(':') + ambiente.value(QStringLiteral("PATH")));
        ambiente.insert(QStringLiteral("REGISTRO_FINTI"), m_strRegistro);
        script.setProcessEnvironment(ambiente);
        // One argument with a space and question marks, passed directly, with no shell to split or
        // expand it before the script gets it.
        script.start(Percorso(QStringLiteral("kerbo")), {QStringLiteral("?Estrai?a b?c.zip?")});
        Esito esito;
        if (!script.waitForFinished(30000))
            return esito;
        esito.nUscita = script.exitCode();
        esito.uscita = script.readAllStandardOutput();
        esito.errori = script.readAllStandardError();
        return esito;
    }

private slots:
    void init()
    {
        QVERIFY(m_albero.isValid());
        m_strRegistro = Percorso(QStringLiteral("chiamate"));
        QFile::remove(m_strRegistro);
        // QFile::copy does not overwrite, so the copy left by the previous test has to go first.
        // The new copy takes over the permissions of the source, execute bit included.
        QFile::remove(Percorso(QStringLiteral("kerbo")));
        QVERIFY(QFile::copy(QStringLiteral(KERBO_SOURCE_DIR "/kerbo"), Percorso(QStringLiteral("kerbo"))));
        const QByteArray registra = "#!/bin/sh\necho \"$(basename \"$0\") $*\" >>\"$REGISTRO_FINTI\"\n";
        QVERIFY(Scrivi(Percorso(QStringLiteral("scripts/ensure-deps")), registra, true));
        // The extra line on standard output lets a test see where the output of the build ends up.
        QVERIFY(Scrivi(Percorso(QStringLiteral("finti/cmake")), registra + "echo rumore di compilazione\n", true));
        QVERIFY(Scrivi(Percorso(QStringLiteral("build/release/CMakeCache.txt")), "x"));
        QVERIFY(Scrivi(Percorso(QStringLiteral("build/release/program/kerbo")), "#!/bin/sh\necho \"programma $*\"\n",
                       true));
        QVERIFY(Scrivi(Percorso(QStringLiteral("app/main.cpp")), "int main() {}\n"));
        // Everything listed here becomes an hour old while the program keeps its fresh time, so it
        // is newer than these files and nothing looks changed. A file added to the tree that the
        // script compares with the program belongs in this list too.
        for (const QString& strFile :
             {QStringLiteral("kerbo"), QStringLiteral("app/main.cpp"), QStringLiteral("scripts/ensure-deps"),
              QStringLiteral("build/release/CMakeCache.txt")})
            Invecchia(Percorso(strFile));
    }

    // Built already and nothing changed: the program starts at once, and only it speaks.
    void aggiornatoParteSubito()
    {
        const Esito esito = Esegui();
        QCOMPARE(esito.nUscita, 0);
        QCOMPARE(esito.uscita, QByteArray("programma ?Estrai?a b?c.zip?\n"));
        QCOMPARE(esito.errori, QByteArray());
        QCOMPARE(Leggi(m_strRegistro), QByteArray());
    }

    // A source changed: one line says so, the build's own output goes to the log.
    void sorgenteCambiatoCompila()
    {
        QVERIFY(Scrivi(Percorso(QStringLiteral("app/main.cpp")), "int main() { return 0; }\n"));
        const Esito esito = Esegui();
        QCOMPARE(esito.nUscita, 0);
        // Standard output carries the program's text alone even when a build runs first; the
        // single line about the build goes to standard error.
        QCOMPARE(esito.uscita, QByteArray("programma ?Estrai?a b?c.zip?\n"));
        QCOMPARE(esito.errori.count('\n'), 1);
        QVERIFY(esito.errori.startsWith("Compilazione di Kerbo in corso"));
        QVERIFY(Leggi(m_strRegistro).contains("cmake --build"));
        QVERIFY(Leggi(Percorso(QStringLiteral("build/release/compilazione.log"))).contains("rumore di compilazione"));
        // And the next call has nothing to do.
        QFile::remove(m_strRegistro);
        // The fake cmake does not touch the program file, so this call can be quiet only because
        // the script itself left a trace of the finished build.
        QCOMPARE(Esegui().errori, QByteArray());
        QCOMPARE(Leggi(m_strRegistro), QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestScriptKerbo)
#include "tst_script_kerbo.moc"
