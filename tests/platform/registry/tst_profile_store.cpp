/*
 * Checks how the profile store maps sections and entries onto the registry: a section becomes a
 * key under Software\Lumvane\Kerbo of the current user, an integer a dword and a text a string.
 * Three tests put a registry on a temporary folder, pass it to the profile store and look at that
 * same registry directly, so a wrong path or type can't hide behind a matching read. The last test
 * uses the store built without a registry, whose folder comes from the environment.
 */
#include "ProfileStore.h"
#include "Registry.h"

#include <QTemporaryDir>
#include <QTest>

using platform::ProfileStore;
using platform::Registry;
using platform::RegistryRoot;
using platform::RegistryValue;

class TstProfileStore : public QObject {
    Q_OBJECT

private slots:
    void readingCreatesTheKeysButNotTheValue()
    {
        // Declared first so that it is destroyed last, once the registry and the profile store on
        // top of it are gone.
        const QTemporaryDir folder;
        Registry registry(folder.path());
        ProfileStore profile(registry);
        QCOMPARE(profile.getProfileInt(QStringLiteral("Impostazioni"), QStringLiteral("Stile"), 3), 3);
        QCOMPARE(
            profile.getProfileString(QStringLiteral("Recent File List"), QStringLiteral("File1"), QStringLiteral("-")),
            QStringLiteral("-"));
        // The two reads above are the only calls made, so the keys can come from nowhere else.
        QVERIFY(
            registry.keyExists(RegistryRoot::CurrentUser, QStringLiteral("Software\\Lumvane\\Kerbo\\Impostazioni")));
        QVERIFY(registry.keyExists(RegistryRoot::CurrentUser,
                                   QStringLiteral("Software\\Lumvane\\Kerbo\\Recent File List")));
        QVERIFY(registry.valueNames(RegistryRoot::CurrentUser, QStringLiteral("Software\\Lumvane\\Kerbo\\Impostazioni"))
                    .isEmpty());
        QVERIFY(
            registry.valueNames(RegistryRoot::CurrentUser, QStringLiteral("Software\\Lumvane\\Kerbo\\Recent File List"))
                .isEmpty());
    }

    void writesStoreDwordsAndStrings()
    {
        const QTemporaryDir folder;
        Registry registry(folder.path());
        ProfileStore profile(registry);
        // A dword has no sign: -1 is stored as the bit pattern 0xFFFFFFFF and must turn back into
        // -1 when read as an int.
        QVERIFY(profile.writeProfileInt(QStringLiteral("Impostazioni"), QStringLiteral("Compressione"), -1));
        QVERIFY(profile.writeProfileString(QStringLiteral("Recent File List"), QStringLiteral("File1"),
                                           QStringLiteral("/home/anna/foto.zip")));
        QCOMPARE(registry.value(RegistryRoot::CurrentUser, QStringLiteral("Software\\Lumvane\\Kerbo\\Impostazioni"),
                                QStringLiteral("Compressione")),
                 RegistryValue::dword(0xFFFFFFFF));
        QCOMPARE(registry.value(RegistryRoot::CurrentUser, QStringLiteral("Software\\Lumvane\\Kerbo\\Recent File List"),
                                QStringLiteral("File1")),
                 RegistryValue::string(QStringLiteral("/home/anna/foto.zip")));

        // The lower-case names must find the entries written above, and the defaults 5 and empty
        // must not come back.
        ProfileStore again(registry);
        QCOMPARE(again.getProfileInt(QStringLiteral("impostazioni"), QStringLiteral("compressione"), 5), -1);
        QCOMPARE(again.getProfileString(QStringLiteral("Recent File List"), QStringLiteral("file1"), QString()),
                 QStringLiteral("/home/anna/foto.zip"));
    }

    void valuesThatDoNotFitADwordReadAsTheDefault()
    {
        const QTemporaryDir folder;
        Registry registry(folder.path());
        // Eight bytes of binary are no four-byte dword, so the default 2 has to win over a number
        // made from the first four bytes.
        QVERIFY(registry.setValue(RegistryRoot::CurrentUser, QStringLiteral("Software\\Lumvane\\Kerbo\\Impostazioni"),
                                  QStringLiteral("Stile"), RegistryValue{platform::RegBinary, QByteArray(8, '\1')}));
        QCOMPARE(ProfileStore(registry).getProfileInt(QStringLiteral("Impostazioni"), QStringLiteral("Stile"), 2), 2);
    }

    void sharedStoreFollowsTheEnvironment()
    {
        // Without the variable the shared store would not be in a folder meant for tests, and the
        // write below would land there.
        if (qEnvironmentVariableIsEmpty("KERBO_REGISTRY_DIR"))
            QSKIP("needs the registry folder the test runner gives every test");
        ProfileStore profile;
        QVERIFY(profile.writeProfileInt(QStringLiteral("Settings"), QStringLiteral("PreviewPages"), 1));
        QCOMPARE(Registry(qEnvironmentVariable("KERBO_REGISTRY_DIR"))
                     .value(RegistryRoot::CurrentUser, QStringLiteral("Software\\Lumvane\\Kerbo\\Settings"),
                            QStringLiteral("PreviewPages")),
                 RegistryValue::dword(1));
    }
};

QTEST_GUILESS_MAIN(TstProfileStore)
#include "tst_profile_store.moc"
