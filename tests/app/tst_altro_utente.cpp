// The real kerbo run as a user who is not root, on an archive that another user owns: what that
// user may read opens read-only and extracts, and nothing of the other user's changes.

#include "ArchivioProva.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* nessuno = "65534";

// A folder everybody may use, below the system's temporary folder (the run's own scratch world is
// private to the user who runs the tests).
class CartellaComune {
public:
    CartellaComune()
    {
        QByteArray modello = "/tmp/kerbo-altro-utente-XXXXXX";
        if (::mkdtemp(modello.data()))
            m_strPercorso = QFile::decodeName(modello);
        ::chmod(modello.constData(), 0755);
    }
    ~CartellaComune()
    {
        if (!m_strPercorso.isEmpty())
            QDir(m_strPercorso).removeRecursively();
    }
    CartellaComune(const CartellaComune&) = delete;
    CartellaComune& operator=(const CartellaComune&) = delete;

    bool Valida() const { return !m_strPercorso.isEmpty(); }
    QString Percorso(const QString& strNome) const { return m_strPercorso + QLatin1Char('/') + strNome; }
    // A folder the other user may write into.
    QString Aperta(const QString& strNome) const
    {
        const QString strCartella = Percorso(strNome);
        QDir().mkpath(strCartella);
        ::chmod(QFile::encodeName(strCartella).constData(), 0777);
        return strCartella;
    }

private:
    QString m_strPercorso;
};

// kerbo with the verb line, as the user nobody, in a world of that user's own.
int KerboComeNessuno(const CartellaComune& comune, const QString& strRiga)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    for (const char* variabile : {"KERBO_REGISTRY_DIR", "TMPDIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "HOME"})
        ambiente.insert(QString::fromLatin1(variabile), comune.Aperta(QString::fromLatin1(variabile).toLower()));
    const QString strRisposte = comune.Percorso(QStringLiteral("risposte"));
    ArchivioProva::Scrivi(strRisposte, "no casella:1\n");
    ::chmod(QFile::encodeName(strRisposte).constData(), 0644);
    ambiente.insert(QStringLiteral("KERBO_RISPOSTE"), strRisposte);
    QProcess kerbo;
    kerbo.setProcessEnvironment(ambiente);
    kerbo.setProcessChannelMode(QProcess::ForwardedChannels);
    kerbo.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=%1").arg(QLatin1String(nessuno)),
                 QStringLiteral("--regid=%1").arg(QLatin1String(nessuno)), QStringLiteral("--clear-groups"),
                 QStringLiteral(KERBO_PROGRAM_DIR "/kerbo"), strRiga});
    if (!kerbo.waitForFinished(120000) || kerbo.exitStatus() != QProcess::NormalExit)
        return -1;
    return kerbo.exitCode();
}

}  // namespace

class TestAltroUtente : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (::geteuid() != 0)
            QSKIP("becoming another user needs the superuser");
        if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            QSKIP("setpriv is not installed");
    }

    // Another user's 0644 archive: this user may read it, not write it.
    void archivioAltruiSiEstrae()
    {
        CartellaComune comune;
        QVERIFY(comune.Valida());
        const QString strArchivio = comune.Percorso(QStringLiteral("altrui.zip"));
        QVERIFY(ArchivioProva::Crea(strArchivio, {{"leggimi.txt", "ciao"}, {"docs\\nota.txt", "nota"}}));
        ::chmod(QFile::encodeName(strArchivio).constData(), 0644);
        const QByteArray prima = ArchivioProva::Leggi(strArchivio);
        const QString strUscita = comune.Aperta(QStringLiteral("uscita"));

        const int nUscita = KerboComeNessuno(comune, QStringLiteral("?EstraiPath?%1?%2?").arg(strUscita, strArchivio));

        QCOMPARE(nUscita, 0);
        QCOMPARE(ArchivioProva::Leggi(strUscita + QStringLiteral("/docs/nota.txt")), QByteArray("nota"));
        QCOMPARE(ArchivioProva::Leggi(strArchivio), prima);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(strArchivio).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0644));
        QCOMPARE(st.st_uid, uid_t(0));
    }
};

QTEST_GUILESS_MAIN(TestAltroUtente)
#include "tst_altro_utente.moc"
