// Kerbo's start puts KerboExt in place once, while the options ask for it, so the file
// managers' menu is there without a manual step; the options dialog's way in does both ways.

#include "AmbienteProva.h"
#include "ArchivioProva.h"
#include "CRegistrazioneShellExt.h"
#include "KerboReale.h"
#include "ProvaKerboExt.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using platform::Registry;
using platform::RegistryRoot;
using platform::RegistryValue;

namespace {

const QString chiaveServer = QStringLiteral("CLSID\\{6B1D7A52-3C90-4E27-9F14-2A8C5D0E7B31}\\InprocServer32");
const QString chiaveImpostazioni = QStringLiteral("Software\\Lumvane\\Kerbo\\Impostazioni");

// A one-shot start that does nothing but the start itself: a verb line with one empty field,
// which is no verb (exit status 2).
void AvviaKerbo()
{
    const auto esecuzione = EseguiKerbo(QStringLiteral(KERBO_PROGRAM_DIR "/kerbo"), {"??"}, {"no casella:1"});
    QCOMPARE(esecuzione.nUscita, 2);
}

std::optional<QString> Server()
{
    const auto valore = Registry::shared().value(RegistryRoot::ClassesRoot, chiaveServer, QString());
    return valore ? std::optional<QString>(valore->text()) : std::nullopt;
}

std::optional<RegistryValue> Impostazione(const char* strNome)
{
    return Registry::shared().value(RegistryRoot::CurrentUser, chiaveImpostazioni, QLatin1String(strNome));
}

QString ScriptNautilus()
{
    return platform::XdgPaths::dataHome() + QStringLiteral("/nautilus/scripts/Lumvane Kerbo");
}

}  // namespace

class TestKerboExtPrimoAvvio : public QObject {
    Q_OBJECT
    QTemporaryDir m_cartella;

private slots:
    void init() { AmbienteProva ambiente; }

    void primoAvvio()
    {
        AvviaKerbo();
        QCOMPARE(Server(), std::optional<QString>(LibreriaKerboExt()));
        QVERIFY(QFileInfo::exists(ScriptNautilus()));
        QCOMPARE(Impostazione("UsaShellExt"), std::optional<RegistryValue>(RegistryValue::dword(1)));
        QCOMPARE(Impostazione("ShellSmart"), std::optional<RegistryValue>(RegistryValue::dword(1)));

        // The menu is there: seven items for an archive.
        ArchivioProva::Scrivi(m_cartella.filePath("a.zip"), {});
        QCOMPARE(EseguiKerboExt({"--list", m_cartella.filePath("a.zip")}).Righe().size(), 7);
    }

    void estensioneSpenta()
    {
        ImpostaEstensione(0, std::nullopt);
        AvviaKerbo();
        QCOMPARE(Server(), std::nullopt);
        QVERIFY(!QFileInfo::exists(ScriptNautilus()));
        QCOMPARE(Impostazione("ShellSmart"), std::nullopt);
    }

    // Settings already stored stay as they are.
    void impostazioniGiaScritte()
    {
        ImpostaEstensione(5, 0);
        AvviaKerbo();
        QCOMPARE(Server(), std::optional<QString>(LibreriaKerboExt()));
        QCOMPARE(Impostazione("UsaShellExt"), std::optional<RegistryValue>(RegistryValue::dword(5)));
        QCOMPARE(Impostazione("ShellSmart"), std::optional<RegistryValue>(RegistryValue::dword(0)));
    }

    // Once registered, a start leaves everything alone, unless the library named is elsewhere.
    void unaVoltaSola()
    {
        AvviaKerbo();
        QVERIFY(QFile::remove(ScriptNautilus()));
        AvviaKerbo();
        QVERIFY(!QFileInfo::exists(ScriptNautilus()));

        Registry::shared().setValue(RegistryRoot::ClassesRoot, chiaveServer, QString(),
                                    RegistryValue::string("/altrove/libKerboExt.so"));
        AvviaKerbo();
        QCOMPARE(Server(), std::optional<QString>(LibreriaKerboExt()));
        QVERIFY(QFileInfo::exists(ScriptNautilus()));
    }

    // What the options dialog calls when `UsaShellExt` changes.
    void opzioni()
    {
        CRegistrazioneShellExt registrazione(QStringLiteral(KERBO_PROGRAM_DIR));
        QVERIFY(!registrazione.Registrata());
        QVERIFY(registrazione.Registra());
        QVERIFY(registrazione.Registrata());
        QVERIFY(QFileInfo::exists(ScriptNautilus()));
        QVERIFY(registrazione.Deregistra());
        QVERIFY(!registrazione.Registrata());
        QVERIFY(!QFileInfo::exists(ScriptNautilus()));

        CRegistrazioneShellExt senzaLibreria(m_cartella.path());
        QVERIFY(!senzaLibreria.Registra());
        QVERIFY(!senzaLibreria.Deregistra());
    }
};

QTEST_GUILESS_MAIN(TestKerboExtPrimoAvvio)
#include "tst_kerboext_primoavvio.moc"
