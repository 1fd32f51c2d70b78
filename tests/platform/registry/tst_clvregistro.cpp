/*
 * Exercises CLVRegistro against a real Registry kept in a temporary folder. A test opens a key
 * through CLVRegistro, reads or writes by name, then looks at the same key directly through
 * Registry, so both the returned value and what was stored are checked. The slots ending in _data
 * fill a table, and the slot of the same name without the ending runs once for each row. Before
 * each run init() replaces the folder and the registry, so nothing carries over between tests or
 * rows.
 */
#include "CLVRegistro.h"
#include "Registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <memory>

using platform::Registry;
using platform::RegistryRoot;
using platform::RegistryValue;

namespace {

const QString settingsKey = QStringLiteral("Software\\Lumvane\\Kerbo\\Impostazioni");

}  // namespace

class TstCLVRegistro : public QObject {
    Q_OBJECT

private:
    // Declared before the registry so that it is destroyed after it: the folder is deleted from
    // disk once the last registry using it is gone.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<Registry> m_registry;

    // Reads straight from Registry, past CLVRegistro; the result is empty when the value is
    // missing.
    std::optional<RegistryValue> stored(const QString& name) const
    {
        return m_registry->value(RegistryRoot::CurrentUser, settingsKey, name);
    }
    void store(const QString& name, const RegistryValue& value)
    {
        // QVERIFY returns from this helper alone. After a failure the calling test is marked
        // failed but still runs on.
        QVERIFY(m_registry->setValue(RegistryRoot::CurrentUser, settingsKey, name, value));
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        m_registry = std::make_unique<Registry>(m_folder->path());
        // The key must exist, since most tests open it with create off, which fails for a missing
        // key.
        QVERIFY(m_registry->createKey(RegistryRoot::CurrentUser, settingsKey));
    }

    void missingCompressioneReadsDefaultAndIsCreated()
    {
        CLVRegistro registro(*m_registry);
        QVERIFY(registro.Open(settingsKey, false));
        // With create on, the default is both returned and stored: -1 becomes the dword ffffffff.
        QCOMPARE(registro.ReadDWORD(QStringLiteral("Compressione"), true, -1), -1);
        QCOMPARE(stored(QStringLiteral("Compressione")), RegistryValue::dword(0xFFFFFFFF));
        // Looks into the file itself, which shows that the new value is on disk as soon as the
        // read returns.
        QFile hive(m_registry->hiveFilePath(RegistryRoot::CurrentUser));
        QVERIFY(hive.open(QIODevice::ReadOnly));
        QVERIFY(hive.readAll().contains("\"Compressione\"=dword:ffffffff\n"));
        // The value now exists, so the default 5 is ignored.
        QCOMPARE(registro.ReadDWORD(QStringLiteral("Compressione"), false, 5), -1);
    }

    void missingValueWithoutCreateStaysMissing()
    {
        CLVRegistro registro(*m_registry);
        QVERIFY(registro.Open(settingsKey, false));
        // With create off, the default comes back but nothing is stored, as the empty list of
        // names confirms at the end.
        QCOMPARE(registro.ReadDWORD(QStringLiteral("AvvertimentoPassword"), false, 0), 0);
        QCOMPARE(registro.ReadString(QStringLiteral("DirApri"), false), QString());
        QCOMPARE(registro.UltimoRisultato(), CLVRegistro::RisultatoNonTrovato);
        QVERIFY(m_registry->valueNames(RegistryRoot::CurrentUser, settingsKey).isEmpty());
    }

    void dwordsRoundTrip_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<uint>("bits");
        // The bits are the two's complement form of the signed value, so -1 is stored as
        // 0xFFFFFFFF.
        QTest::newRow("-1") << -1 << 0xFFFFFFFFu;
        QTest::newRow("0") << 0 << 0u;
        QTest::newRow("9") << 9 << 9u;
        QTest::newRow("smallest") << INT_MIN << 0x80000000u;
        QTest::newRow("largest") << INT_MAX << 0x7FFFFFFFu;
    }

    void dwordsRoundTrip()
    {
        QFETCH(int, value);
        QFETCH(uint, bits);
        CLVRegistro registro(*m_registry);
        QVERIFY(registro.Open(settingsKey, false));
        QVERIFY(registro.WriteDWORD(QStringLiteral("N"), value));
        QCOMPARE(stored(QStringLiteral("N")), RegistryValue::dword(bits));
        // A second object has no memory of the write, so what it reads must come from the
        // registry.
        CLVRegistro lettore(*m_registry);
        QVERIFY(lettore.Open(settingsKey, false));
        // The name is found whatever its case, and 42, which is in no row, would reveal a read
        // that fell back to the default.
        QCOMPARE(lettore.ReadDWORD(QStringLiteral("n"), false, 42), value);
        QCOMPARE(lettore.UltimoTipo(), std::uint32_t{platform::RegDword});
        QCOMPARE(lettore.UltimaDimensione(), std::uint32_t{4});
    }

    // A 4-byte buffer takes up to 4 bytes of any type; more do not fit, and with create the
    // value is replaced by the default.
    void dwordReadsThroughAFourByteBuffer_data()
    {
        QTest::addColumn<RegistryValue>("value");
        QTest::addColumn<bool>("create");
        QTest::addColumn<int>("expected");
        QTest::addColumn<RegistryValue>("storedAfter");
        const RegistryValue qword{platform::RegQword, QByteArray("\1\0\0\0\0\0\0\0", 8)};
        const RegistryValue shortBinary{platform::RegBinary, QByteArray("\x01\x02", 2)};
        QTest::newRow("too large") << qword << false << 7 << qword;
        QTest::newRow("too large, create") << qword << true << 7 << RegistryValue::dword(7);
        // The bytes 01 02 fill the low end of the number and the rest stays zero, giving 0x0201 or
        // 513. The read counts as a success, so create leaves the two bytes in place.
        QTest::newRow("fewer bytes") << shortBinary << true << 0x0201 << shortBinary;
        // The text is stored as 31 02 03 and its closing 00. Those four bytes, lowest first, make
        // 0x00030231.
        QTest::newRow("string of 4 bytes") << RegistryValue::string(QStringLiteral("1\x02\x03")) << true << 0x00030231
                                           << RegistryValue::string(QStringLiteral("1\x02\x03"));
    }

    void dwordReadsThroughAFourByteBuffer()
    {
        QFETCH(RegistryValue, value);
        QFETCH(bool, create);
        QFETCH(int, expected);
        QFETCH(RegistryValue, storedAfter);
        store(QStringLiteral("V"), value);
        CLVRegistro registro(*m_registry);
        QVERIFY(registro.Open(settingsKey, false));
        QCOMPARE(registro.ReadDWORD(QStringLiteral("V"), create, 7), expected);
        QCOMPARE(stored(QStringLiteral("V")), storedAfter);
    }

    void stringsReadUpToTheirZero_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("expected");
        QTest::newRow("with its zero") << QByteArray("C:\\Dati\0", 8) << QStringLiteral("C:\\Dati");
        QTest::newRow("without its zero") << QByteArray("abc") << QStringLiteral("abc");
        // The text stops at the first zero, although all 6 stored bytes are counted in the size
        // checked below.
        QTest::newRow("zero inside") << QByteArray("ab\0cd\0", 6) << QStringLiteral("ab");
        QTest::newRow("no bytes") << QByteArray() << QString();
        QTest::newRow("UTF-8") << QByteArray("perché") << QStringLiteral("perché");
    }

    void stringsReadUpToTheirZero()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, expected);
        store(QStringLiteral("S"), RegistryValue{platform::RegSz, data});
        CLVRegistro registro(*m_registry);
        QVERIFY(registro.Open(settingsKey, false));
        const QString text = registro.ReadString(QStringLiteral("S"), true);
        QCOMPARE(text, expected);
        // The size is that of the stored data and not of the text: 8 for "C:\Dati" with its zero,
        // 3 for "abc" without one.
        QCOMPARE(registro.UltimaDimensione(), static_cast<std::uint32_t>(data.size()));
        QCOMPARE(stored(QStringLiteral("S")), (RegistryValue{platform::RegSz, data}));  // reading changes nothing
    }

    void stringsOverTheBufferReadEmpty_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("create");
        QTest::addColumn<bool>("fits");
        // The limit of 16300 bytes includes the closing zero, so the longest text that can be read
        // has 16299 characters.
        QTest::newRow("16300 bytes") << 16300 << true << true;
        QTest::newRow("16301 bytes") << 16301 << false << false;
        QTest::newRow("16301 bytes, create") << 16301 << true << false;
    }

    void stringsOverTheBufferReadEmpty()
    {
        QFETCH(int, length);
        QFETCH(bool, create);
        QFETCH(bool, fits);
        // One byte of the length is the closing zero, hence length - 1 letters.
        const RegistryValue longString{platform::RegSz, QByteArray(length - 1, 'x') + '\0'};
        store(QStringLiteral("Lunga"), longString);
        CLVRegistro registro(*m_registry);
        QVERIFY(registro.Open(settingsKey, false));
        const QString text = registro.ReadString(QStringLiteral("Lunga"), create);
        QCOMPARE(text, fits ? QString(length - 1, u'x') : QString());
        // A string that is too long survives a plain read, but with create on it is overwritten by
        // an empty string. Code that passes create therefore loses the long text.
        const RegistryValue after = fits || !create ? longString : RegistryValue::string(QString());
        QCOMPARE(stored(QStringLiteral("Lunga")), after);
    }

    void writeStringStoresTheTerminatingZero()
    {
        CLVRegistro registro(*m_registry);
        QVERIFY(registro.Open(settingsKey, false));
        QVERIFY(registro.WriteString(QStringLiteral("DirApri"), QStringLiteral("/home/anna/Scaricati")));
        // 20 characters and the closing zero make 21 bytes.
        QCOMPARE(stored(QStringLiteral("DirApri")),
                 (RegistryValue{platform::RegSz, QByteArray("/home/anna/Scaricati\0", 21)}));
        QCOMPARE(registro.ReadString(QStringLiteral("DIRAPRI"), false), QStringLiteral("/home/anna/Scaricati"));
    }

    void nothingHappensWithNoKeyOpen()
    {
        CLVRegistro registro(*m_registry);
        QVERIFY(!registro.IsOpen());
        // Without an open key the result is 0 and not the caller's default 5, unlike a read that
        // misses a value in an open key.
        QCOMPARE(registro.ReadDWORD(QStringLiteral("Stile"), true, 5), 0);
        QCOMPARE(registro.ReadString(QStringLiteral("DirApri"), true), QString());
        QVERIFY(!registro.WriteDWORD(QStringLiteral("Stile"), 1));
        QVERIFY(!registro.WriteString(QStringLiteral("DirApri"), QStringLiteral("x")));
        QCOMPARE(registro.UltimoRisultato(), CLVRegistro::RisultatoChiaveNonAperta);
        QVERIFY(registro.Open(settingsKey, false));
        registro.Close();
        QVERIFY(!registro.WriteDWORD(QStringLiteral("Stile"), 1));
        QVERIFY(m_registry->valueNames(RegistryRoot::CurrentUser, settingsKey).isEmpty());
        // An empty path means the root key itself, so this shows that the refused writes did not
        // land there either.
        QVERIFY(m_registry->valueNames(RegistryRoot::CurrentUser, QString()).isEmpty());
    }

    void openCreatesOnlyWhenAsked()
    {
        // Spelled with SOFTWARE in capitals, which must match the existing Software key and not
        // make a second one beside it.
        const QString dirKey = QStringLiteral("SOFTWARE\\Lumvane\\Kerbo\\Dir");
        CLVRegistro registro(*m_registry);
        QVERIFY(!registro.Open(dirKey, false));
        QVERIFY(!registro.IsOpen());
        QVERIFY(!m_registry->keyExists(RegistryRoot::CurrentUser, dirKey));
        QVERIFY(registro.Open(dirKey, true));
        QVERIFY(registro.IsOpen());
        // The new key joins the existing branch, listed after the older one and not sorted by
        // name.
        QCOMPARE(m_registry->subKeyNames(RegistryRoot::CurrentUser, QStringLiteral("Software\\Lumvane\\Kerbo")),
                 (QStringList{QStringLiteral("Impostazioni"), QStringLiteral("Dir")}));
        QVERIFY(registro.Open(QStringLiteral("software\\lumvane\\kerbo\\impostazioni"), false));
        // A key was open until this call, so the check that follows proves that the old key is
        // dropped and later writes cannot reach it by mistake.
        QVERIFY(!registro.Open(QStringLiteral("Software\\Manca"), false));
        QVERIFY(!registro.IsOpen());  // a failed open leaves no key open
    }

    void openCanFail()
    {
        Registry unusable(m_folder->filePath(QStringLiteral("HKCU.reg/Lumvane")));  // below a file
        CLVRegistro registro(unusable);
        // Neither way of creating the key can succeed here, and a read afterwards behaves as with
        // no key open, giving 0 and not 5.
        QVERIFY(!registro.Open(settingsKey, true));
        QVERIFY(!registro.Create(settingsKey));
        QCOMPARE(registro.ReadDWORD(QStringLiteral("Stile"), true, 5), 0);
    }

    void rootCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<RegistryRoot>("root");
        QTest::addColumn<QString>("path");
        // Code 77 leads to Software\Classes below the current user, so the value is looked up
        // there by its full path.
        QTest::newRow("77") << 77 << RegistryRoot::CurrentUser << "Software\\Classes\\Prova";
        QTest::newRow("78") << 78 << RegistryRoot::CurrentConfig << "Prova";
        QTest::newRow("79") << 79 << RegistryRoot::CurrentUser << "Prova";
        QTest::newRow("80") << 80 << RegistryRoot::LocalMachine << "Prova";
        QTest::newRow("81") << 81 << RegistryRoot::Users << "Prova";
        // Codes outside 77 to 81 fall back to the current user, the same root as 79.
        QTest::newRow("76") << 76 << RegistryRoot::CurrentUser << "Prova";
        QTest::newRow("82") << 82 << RegistryRoot::CurrentUser << "Prova";
        QTest::newRow("0") << 0 << RegistryRoot::CurrentUser << "Prova";
    }

    void rootCodes()
    {
        QFETCH(int, code);
        QFETCH(RegistryRoot, root);
        QFETCH(QString, path);
        CLVRegistro registro(*m_registry);
        // The root has to be chosen before Create, which fixes where the key is looked for.
        registro.SetRoot(code);
        QVERIFY(registro.Create(QStringLiteral("Prova")));
        QVERIFY(registro.WriteDWORD(QStringLiteral("Codice"), code));
        QCOMPARE(m_registry->value(root, path, QStringLiteral("Codice")),
                 RegistryValue::dword(static_cast<std::uint32_t>(code)));
    }

    // The root is taken when a key is opened. A later SetRoot does not move the open key, so the
    // write still goes to .zip under HKCR and none appears under HKCU.
    void openKeyKeepsItsRoot()
    {
        CLVRegistro registro(*m_registry);
        registro.SetRoot(CLVRegistro::HKCR);
        QVERIFY(registro.Create(QStringLiteral(".zip")));
        registro.SetRoot(CLVRegistro::HKCU);
        // An empty name stands for the key's default value.
        QVERIFY(registro.WriteString(QString(), QStringLiteral("Kerbo.Archivio.Zip")));
        QCOMPARE(m_registry->value(RegistryRoot::ClassesRoot, QStringLiteral(".zip"), QString()),
                 RegistryValue::string(QStringLiteral("Kerbo.Archivio.Zip")));
        QVERIFY(!m_registry->keyExists(RegistryRoot::CurrentUser, QStringLiteral(".zip")));
    }
};

// Builds a main() around QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TstCLVRegistro)
#include "tst_clvregistro.moc"
