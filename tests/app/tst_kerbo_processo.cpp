// The real kerbo binary, run unattended as the file manager and the tests run it.

#include "AmbienteProva.h"
#include "ArchivioProva.h"
#include "CLVRegistro.h"
#include "InstanceChannel.h"
#include "KerboReale.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Esecuzione {
    int uscita = -1;
    QStringList trascrizione;
};

Esecuzione Esegui(const QStringList& argomenti, const QStringList& risposte = {})
{
    const EsecuzioneKerbo esecuzione = EseguiKerbo(QStringLiteral(KERBO_PROGRAM_DIR "/kerbo"), argomenti, risposte);
    return {esecuzione.nUscita, esecuzione.aTrascrizione};
}

}  // namespace

class TestKerboProcesso : public QObject {
    Q_OBJECT
private slots:
    void primoAvvioConVerbo()
    {
        AmbienteProva ambiente;
        const Esecuzione esecuzione = Esegui({"?Estrai?/tmp/non-esiste?/tmp/non-esiste.zip?"});
        QCOMPARE(esecuzione.uscita, 1);  // the archive could not be read
        QVERIFY2(!esecuzione.trascrizione.isEmpty(), "no transcript");
        QCOMPARE(esecuzione.trascrizione.first(),
                 QString("dialogo\tAssociazione degli Zip\tVuoi associare gli  Zip a Lumvane Kerbo in modo"
                         "\\nche vengano aperti automaticamente ?\\n(Scelta consigliata)\tchiuso"));
        QVERIFY(esecuzione.trascrizione.last().startsWith("suono\t"));
        CLVRegistro kerbo;
        QVERIFY(kerbo.Open("Software\\Lumvane\\Kerbo", false));
        QCOMPARE(QFileInfo(kerbo.ReadString("PathExe", false)).canonicalFilePath(),
                 QFileInfo(KERBO_PROGRAM_DIR "/kerbo").canonicalFilePath());
    }

    void statoDiUscita_data()
    {
        QTest::addColumn<QString>("riga");
        QTest::addColumn<int>("uscita");
        QTest::newRow("estrazione riuscita") << "?EstraiPath?%1/out?%1/a.zip?" << 0;
        QTest::newRow("archivio illeggibile") << "?EstraiPath?%1/out?%1/manca.zip?" << 1;
        QTest::newRow("verbo sconosciuto") << "?Scompatta?%1/out?%1/a.zip?" << 2;
        QTest::newRow("campi insufficienti") << "?EstraiPath?%1/out?" << 2;
    }

    void statoDiUscita()
    {
        QFETCH(QString, riga);
        QFETCH(int, uscita);
        AmbienteProva ambiente;
        QTemporaryDir cartella;
        QVERIFY(ArchivioProva::Crea(cartella.filePath("a.zip"), {{QStringLiteral("f.txt"), "dati"}}));
        QCOMPARE(Esegui({riga.arg(cartella.path())}, {"no"}).uscita, uscita);
        QCOMPARE(QFileInfo::exists(cartella.filePath("out/f.txt")), uscita == 0);
    }

    // Answered without a display and without starting the application.
    void aiutoEVersione()
    {
        QProcess kerbo;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.remove(QStringLiteral("QT_QPA_PLATFORM"));
        ambiente.remove(QStringLiteral("DISPLAY"));
        ambiente.remove(QStringLiteral("WAYLAND_DISPLAY"));
        kerbo.setProcessEnvironment(ambiente);
        kerbo.start(QStringLiteral(KERBO_PROGRAM_DIR "/kerbo"), {QStringLiteral("--help")});
        QVERIFY(kerbo.waitForFinished(20000));
        QCOMPARE(kerbo.exitCode(), 0);
        const QString strUso = QString::fromUtf8(kerbo.readAllStandardOutput());
        for (const char* parte : {"?EstraiPath?CARTELLA?ARCHIVIO?", "KERBO_RISPOSTE", "KERBO_TRASCRIZIONE", "2 verbo sconosciuto"})
            QVERIFY2(strUso.contains(QString::fromUtf8(parte)), parte);
        kerbo.start(QStringLiteral(KERBO_PROGRAM_DIR "/kerbo"), {QStringLiteral("--version")});
        QVERIFY(kerbo.waitForFinished(20000));
        QCOMPARE(kerbo.exitCode(), 0);
        QCOMPARE(kerbo.readAllStandardOutput(), QByteArray("Lumvane Kerbo 1.03\n"));
    }

    void richiestaPassataAllIstanzaInEsecuzione()
    {
        AmbienteProva ambiente;
        platform::InstanceServer server([] { return QStringLiteral("Lumvane Kerbo v.1.03"); });
        QVERIFY(server.listen(platform::PrivateRuntime::instanceSocketPath()));
        QSignalSpy ricevute(&server, &platform::InstanceServer::newInstance);

        const QString archivio = "/home/u/archivi/a b.zip";
        const Esecuzione esecuzione = Esegui({archivio}, {"no"});
        QCOMPARE(esecuzione.uscita, 0);
        const QByteArray riga = ("?Apri?" + archivio + "?").toUtf8();
        QTRY_COMPARE(ricevute.size(), 1);
        QCOMPARE(ricevute.first().first().toLongLong(), qint64(riga.size()));
        QFile passaggio(platform::PrivateRuntime::handOverFilePath());
        QVERIFY(passaggio.open(QIODevice::ReadOnly));
        QCOMPARE(passaggio.readAll(), riga);
    }

    void puliziaAllaFine_data()
    {
        QTest::addColumn<bool>("altraIstanza");
        QTest::newRow("sola") << false;
        QTest::newRow("con un'altra istanza") << true;
    }
    void puliziaAllaFine()
    {
        QFETCH(bool, altraIstanza);
        AmbienteProva ambiente;
        QString errore;
        QVERIFY(platform::PrivateRuntime::prepareBase(&errore));
        const QString temporanea = platform::PrivateRuntime::temporaryFolder();
        QVERIFY(QDir().mkpath(temporanea + "/estratti"));
        QFile file(temporanea + "/estratti/a.txt");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        std::unique_ptr<platform::InstanceServer> server;
        if (altraIstanza) {
            server = std::make_unique<platform::InstanceServer>([] { return QStringLiteral("Lumvane Kerbo v.1.03"); });
            QVERIFY(server->listen(platform::PrivateRuntime::instanceSocketPath()));
        }
        QCOMPARE(Esegui({"?Ignoto?"}, {"no"}).uscita, 2);  // an unknown verb
        QCOMPARE(QFileInfo::exists(file.fileName()), altraIstanza);
    }
};

QTEST_MAIN(TestKerboProcesso)
#include "tst_kerbo_processo.moc"
