/*
 * Exercises the registry store, which keeps its roots as text files in one folder: keys and
 * values, names in any case, damaged files, changes made by other instances and the choice of the
 * default folder. Many tests write through one instance and read through a second one, or look at
 * the raw file, so that they check what reached the disk and not what one instance remembers. They
 * share a temporary folder whose store is wiped before each run, so no test may count on what
 * another left. Small helpers read and write raw files, and an inotify watch counts how often the
 * store opens them.
 */
#include "HiveFormat.h"
#include "Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::HiveFormat;
using platform::Registry;
using platform::RegistryRoot;
using platform::RegistryValue;

namespace {

// Three names deep, so creating it on an empty store has to make Software and Software\Lumvane as
// well.
const QString kerboKey = QStringLiteral("Software\\Lumvane\\Kerbo");

// A file that can't be opened reads as empty, so a missing hive fails the content checks of the
// callers.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The checks return from this helper only: a failure marks the test as failed, but the caller goes
// on to its next line.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Truncating rewrites an existing file in place, so it keeps its inode, unlike a file replaced
    // by a new one.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Gives 0 when the file can't be examined, which stands for no file.
ino_t inodeOf(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

// Counts the openings of the files of one folder, by name, as the kernel reports them.
class OpeningsWatch {
public:
    // Non-blocking, so that take() ends when no events are left and does not wait for the next
    // one.
    explicit OpeningsWatch(const QString& folder) : m_descriptor(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // The watch is on the folder and not on the file, so events carry a file name and a file
        // replaced under the same name is still counted. The folder has to exist by now.
        if (m_descriptor >= 0)
            ::inotify_add_watch(m_descriptor, QFile::encodeName(folder).constData(), IN_OPEN);
    }
    ~OpeningsWatch()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    // The object owns the descriptor; a copy would close it a second time.
    OpeningsWatch(const OpeningsWatch&) = delete;
    OpeningsWatch& operator=(const OpeningsWatch&) = delete;

    bool isWatching() const { return m_descriptor >= 0; }
    // The openings of the file since the last call, and of the others too (forgotten).
    int take(const QString& fileName)
    {
        int count = 0;
        // Aligned because the bytes are read through an inotify_event pointer below.
        alignas(inotify_event) char buffer[4096];
        // One read may return several events. With the queue empty it returns -1, which ends the
        // loop.
        for (ssize_t got; (got = ::read(m_descriptor, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // An event about the folder itself has no name and a len of 0. The comparison is
                // with the whole name, so HKCU.reg.lock does not count as HKCU.reg.
                if (event->len > 0 && QFile::decodeName(event->name) == fileName)
                    ++count;
                // Events vary in length: a 16-byte header, then len bytes of name with its
                // padding. With a len of 16 the next event starts 32 bytes further on.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return count;
    }

private:
    int m_descriptor;
};

}  // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data is no test
// but fills the rows for the slot of the same name, which then runs once per row.
class TstRegistry : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    // A subfolder of the temporary one, so that it can be missing while its parent exists.
    QString store() const { return m_folder.filePath(QStringLiteral("Lumvane")); }

private slots:
    // Runs before every test and every data row. Afterwards the store folder does not exist, so a
    // test that puts a raw file there first has to create the folder itself.
    void init() { QDir(store()).removeRecursively(); }

    void valuesSurviveInAnotherInstance()
    {
        // The length is given because the data starts with a zero byte; without it the array would
        // end there and be empty.
        const RegistryValue binary{platform::RegBinary, QByteArray("\0\1\2", 3)};
        // Marked as a string, yet three bytes are no whole number of UTF-16 units and have no
        // terminator. They must come back as they are, not tidied up as text.
        const RegistryValue unterminated{platform::RegSz, QByteArray("abc")};
        {
            // The writer is gone before the reader is made, so the values below can only come from
            // the file.
            Registry writer(store());
            QVERIFY(writer.setValue(RegistryRoot::CurrentUser, kerboKey, QStringLiteral("PathExe"),
                                    RegistryValue::string(QStringLiteral("/opt/kerbo/kerbo"))));
            QVERIFY(writer.setValue(RegistryRoot::CurrentUser, kerboKey, QStringLiteral("Dati"), binary));
            QVERIFY(writer.setValue(RegistryRoot::CurrentUser, kerboKey, QStringLiteral("Grezzo"), unterminated));
            // An empty name is the unnamed value of the key, and it is stored and listed like the
            // named ones.
            QVERIFY(writer.setValue(RegistryRoot::CurrentUser, kerboKey, QString(), RegistryValue::dword(7)));
        }
        const Registry reader(store());
        QCOMPARE(reader.value(RegistryRoot::CurrentUser, kerboKey, QStringLiteral("PathExe")),
                 RegistryValue::string(QStringLiteral("/opt/kerbo/kerbo")));
        QCOMPARE(reader.value(RegistryRoot::CurrentUser, kerboKey, QStringLiteral("Dati")), binary);
        QCOMPARE(reader.value(RegistryRoot::CurrentUser, kerboKey, QStringLiteral("Grezzo")), unterminated);
        QCOMPARE(reader.value(RegistryRoot::CurrentUser, kerboKey, QString()), RegistryValue::dword(7));
        // The names come in the order of writing; sorted, Dati would stand before PathExe.
        QCOMPARE(reader.valueNames(RegistryRoot::CurrentUser, kerboKey),
                 (QStringList{QStringLiteral("PathExe"), QStringLiteral("Dati"), QStringLiteral("Grezzo"), QString()}));
        // A missing value in an existing key and a value in a missing key look the same to the
        // caller: nothing is returned.
        QVERIFY(!reader.value(RegistryRoot::CurrentUser, kerboKey, QStringLiteral("Altro")));
        QVERIFY(!reader.value(RegistryRoot::CurrentUser, kerboKey + QStringLiteral("\\Nessuna"),
                              QStringLiteral("PathExe")));
    }

    void namesIgnoreCaseAndKeepTheirFirstSpelling()
    {
        Registry registry(store());
        QVERIFY(registry.setValue(RegistryRoot::CurrentUser, kerboKey + QStringLiteral("\\Impostazioni"),
                                  QStringLiteral("Stile"), RegistryValue::dword(1)));
        // Every name that differs in case must still match, so this replaces 1 with 3 and adds
        // neither a second key nor a second value.
        QVERIFY(registry.setValue(RegistryRoot::CurrentUser, QStringLiteral("SOFTWARE\\Lumvane\\KERBO\\impostazioni"),
                                  QStringLiteral("STILE"), RegistryValue::dword(3)));
        QVERIFY(registry.createKey(RegistryRoot::CurrentUser, QStringLiteral("software\\lumvane\\kerbo\\Dir")));
        // Names beyond ASCII fold as well: "CITTÀ" is the value "Città".
        QVERIFY(registry.setValue(RegistryRoot::CurrentUser, kerboKey + QStringLiteral("\\Dir"),
                                  QStringLiteral("Città"), RegistryValue::dword(1)));
        QVERIFY(registry.setValue(RegistryRoot::CurrentUser, kerboKey + QStringLiteral("\\DIR"),
                                  QStringLiteral("CITTÀ"), RegistryValue::dword(2)));

        const Registry reader(store());
        // Dir was created through a lower-case path and has to sit beside Impostazioni, not in a
        // second branch of its own.
        QCOMPARE(reader.subKeyNames(RegistryRoot::CurrentUser, QStringLiteral("software\\LUMVANE\\kerbo")),
                 (QStringList{QStringLiteral("Impostazioni"), QStringLiteral("Dir")}));
        QCOMPARE(reader.valueNames(RegistryRoot::CurrentUser, kerboKey + QStringLiteral("\\Impostazioni")),
                 QStringList{QStringLiteral("Stile")});
        QCOMPARE(reader.valueNames(RegistryRoot::CurrentUser, kerboKey + QStringLiteral("\\Dir")),
                 QStringList{QStringLiteral("Città")});
        QCOMPARE(reader.value(RegistryRoot::CurrentUser, kerboKey + QStringLiteral("\\dir"), QStringLiteral("città")),
                 RegistryValue::dword(2));
        QCOMPARE(reader.value(RegistryRoot::CurrentUser, kerboKey + QStringLiteral("\\IMPOSTAZIONI"),
                              QStringLiteral("stile")),
                 RegistryValue::dword(3));
        // The file itself shows the first spellings with the last value, written as eight
        // hexadecimal digits.
        QVERIFY(
            readFile(reader.hiveFilePath(RegistryRoot::CurrentUser))
                .contains("[HKEY_CURRENT_USER\\Software\\Lumvane\\Kerbo\\Impostazioni]\n\"Stile\"=dword:00000003\n"));
    }

    void keysAndValuesAreCreatedAndDeleted()
    {
        Registry registry(store());
        QVERIFY(!registry.keyExists(RegistryRoot::CurrentUser, kerboKey));
        QVERIFY(registry.createKey(RegistryRoot::CurrentUser, kerboKey + QStringLiteral("\\Font")));
        // Creating only the deepest key made its parents too.
        QVERIFY(registry.keyExists(RegistryRoot::CurrentUser, QStringLiteral("Software\\Lumvane")));
        QVERIFY(registry.createKey(RegistryRoot::CurrentUser, kerboKey));  // already there
        QVERIFY(registry.setValue(RegistryRoot::CurrentUser, kerboKey + QStringLiteral("\\Font"),
                                  QStringLiteral("cbSize"), RegistryValue::dword(0)));

        // cbSize is in Font, one level down. Deleting looks in the named key only and reports
        // failure when the value is not there.
        QVERIFY(!registry.deleteValue(RegistryRoot::CurrentUser, kerboKey, QStringLiteral("cbSize")));
        QVERIFY(registry.deleteValue(RegistryRoot::CurrentUser, kerboKey + QStringLiteral("\\font"),
                                     QStringLiteral("CBSIZE")));
        QVERIFY(
            !registry.value(RegistryRoot::CurrentUser, kerboKey + QStringLiteral("\\Font"), QStringLiteral("cbSize")));

        QVERIFY(!registry.deleteKey(RegistryRoot::CurrentUser, QString()));  // the roots stay
        QVERIFY(registry.createKey(RegistryRoot::ClassesRoot, QStringLiteral(".zip")));
        // A lone backslash holds no name, so it means the root as the empty path does. The key
        // made just before shows that the refused call removed nothing.
        QVERIFY(!registry.deleteKey(RegistryRoot::ClassesRoot, QStringLiteral("\\")));
        QVERIFY(registry.keyExists(RegistryRoot::ClassesRoot, QStringLiteral(".zip")));
        QVERIFY(!registry.deleteKey(RegistryRoot::CurrentUser, QStringLiteral("Software\\Altro")));
        // Takes the whole branch, Kerbo and Font included, but leaves the parent Software.
        QVERIFY(registry.deleteKey(RegistryRoot::CurrentUser, QStringLiteral("software\\lumvane")));
        QVERIFY(!registry.keyExists(RegistryRoot::CurrentUser, kerboKey + QStringLiteral("\\Font")));
        QVERIFY(registry.keyExists(RegistryRoot::CurrentUser, QStringLiteral("Software")));
        // A new instance has nothing in memory, so the deletion must have reached the file.
        QVERIFY(!Registry(store()).keyExists(RegistryRoot::CurrentUser, kerboKey));
    }

    void namesThatCannotBeStoredAreRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        // The hive is text with a value to a line, so a line break inside a name would cut its
        // line in two.
        QTest::newRow("line break in a value name") << kerboKey << QStringLiteral("a\nb");
        QTest::newRow("zero in a value name") << kerboKey << QStringLiteral("a") + QChar(u'\0');
        // Here the value name is fine and the path is at fault, so both arguments have to be
        // checked.
        QTest::newRow("line break in a key name") << QStringLiteral("Software\\a\rb") << QStringLiteral("a");
    }

    void namesThatCannotBeStoredAreRefused()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        Registry registry(store());
        QVERIFY(!registry.setValue(RegistryRoot::CurrentUser, path, name, RegistryValue::dword(1)));
        // The refusal has to come before anything is saved: not even an empty hive may appear.
        QVERIFY(!QFile::exists(registry.hiveFilePath(RegistryRoot::CurrentUser)));
    }

    void rootsLiveInTheirOwnFiles_data()
    {
        QTest::addColumn<RegistryRoot>("root");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("section");
        QTest::newRow("current user") << RegistryRoot::CurrentUser << "HKCU.reg"
                                      << QByteArray("[HKEY_CURRENT_USER\\Prova]");
        // The one root without a file of its own: its keys go into the current user's file, below
        // Software\Classes.
        QTest::newRow("classes root") << RegistryRoot::ClassesRoot << "HKCU.reg"
                                      << QByteArray("[HKEY_CURRENT_USER\\Software\\Classes\\Prova]");
        QTest::newRow("local machine") << RegistryRoot::LocalMachine << "HKLM.reg"
                                       << QByteArray("[HKEY_LOCAL_MACHINE\\Prova]");
        QTest::newRow("current config") << RegistryRoot::CurrentConfig << "HKCC.reg"
                                        << QByteArray("[HKEY_CURRENT_CONFIG\\Prova]");
        QTest::newRow("users") << RegistryRoot::Users << "HKU.reg" << QByteArray("[HKEY_USERS\\Prova]");
    }

    void rootsLiveInTheirOwnFiles()
    {
        QFETCH(RegistryRoot, root);
        QFETCH(QString, fileName);
        QFETCH(QByteArray, section);
        Registry registry(store());
        QVERIFY(registry.setValue(root, QStringLiteral("Prova"), QStringLiteral("v"), RegistryValue::dword(1)));
        QCOMPARE(registry.hiveFilePath(root), QDir(store()).filePath(fileName));
        // The value has to follow its section header directly, which ties it to the right key.
        QVERIFY(readFile(QDir(store()).filePath(fileName)).contains(section + "\n\"v\"=dword:00000001\n"));
        // Only one hive may appear, the one of the root written to. The pattern leaves out the
        // lock file, whose name ends in .lock.
        QCOMPARE(QDir(store()).entryList({QStringLiteral("*.reg")}, QDir::Files), QStringList{fileName});
    }

    void classesRootIsTheUsersClasses()
    {
        Registry registry(store());
        // Written through one root and read through the other, in another case: both are views of
        // the same keys, so no copying between them is needed.
        QVERIFY(registry.setValue(RegistryRoot::CurrentUser, QStringLiteral("Software\\Classes\\.zip"), QString(),
                                  RegistryValue::string(QStringLiteral("Kerbo.Archivio.Zip"))));
        QCOMPARE(registry.value(RegistryRoot::ClassesRoot, QStringLiteral(".ZIP"), QString()),
                 RegistryValue::string(QStringLiteral("Kerbo.Archivio.Zip")));
        QCOMPARE(registry.subKeyNames(RegistryRoot::ClassesRoot, QString()), QStringList{QStringLiteral(".zip")});
    }

    void missingFolderIsCreatedPrivate()
    {
        // Three levels are missing, as the store folder itself is gone after init().
        const QString folder = store() + QStringLiteral("/a/b");
        Registry registry(folder);
        QVERIFY(!registry.keyExists(RegistryRoot::CurrentUser, kerboKey));
        QVERIFY(!QFileInfo::exists(store()));  // reading creates nothing
        QVERIFY(registry.createKey(RegistryRoot::CurrentUser, kerboKey));
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(folder).constData(), &status), 0);
        // The mask drops the file type bits. What remains must be 0700, access for the owner
        // alone.
        QCOMPARE(status.st_mode & 0777u, 0700u);
        // The lock file stays beside the hive after a write, and nothing else may be left behind.
        // The listing is sorted by name, so the order is fixed.
        QCOMPARE(QDir(folder).entryList(QDir::Files),
                 (QStringList{QStringLiteral("HKCU.reg"), QStringLiteral("HKCU.reg.lock")}));
    }

    void unusableFolderFailsQuietly()
    {
        QDir().mkpath(store());
        writeFile(store() + QStringLiteral("/file"), "x");
        // The path leads through a plain file, so no folder can be made below it. Writes then have
        // to return false and reads find nothing.
        Registry registry(store() + QStringLiteral("/file/Lumvane"));  // even root cannot make it
        QVERIFY(!registry.setValue(RegistryRoot::CurrentUser, kerboKey, QStringLiteral("PathExe"),
                                   RegistryValue::string(QStringLiteral("x"))));
        QVERIFY(!registry.createKey(RegistryRoot::CurrentUser, kerboKey));
        QVERIFY(!registry.keyExists(RegistryRoot::CurrentUser, kerboKey));
        QVERIFY(!registry.value(RegistryRoot::CurrentUser, kerboKey, QStringLiteral("PathExe")));
    }

    void brokenHiveIsKeptAside_data()
    {
        QTest::addColumn<bool>("noticedByARead");
        // In the first row the write is the first to meet the broken file. In the second a read
        // meets it and reports the key as missing, and the write that follows must still keep the
        // file.
        QTest::newRow("noticed by a write") << false;
        QTest::newRow("noticed by a read") << true;
    }

    void brokenHiveIsKeptAside()
    {
        QFETCH(bool, noticedByARead);
        QDir().mkpath(store());
        Registry registry(store());
        const QString hive = registry.hiveFilePath(RegistryRoot::CurrentUser);
        // Three ways to be broken: no header, a good header followed by a section that is never
        // closed, and bytes that are no text.
        const QList<QByteArray> brokenTexts{"not a hive\n", "Windows Registry Editor Version 5.00\n\n[oops\n",
                                            "\x01\x02\x03"};
        // Numbering starts with the second copy: .bad, then .bad.2 and .bad.3.
        const QStringList keptNames{QStringLiteral("HKCU.reg.bad"), QStringLiteral("HKCU.reg.bad.2"),
                                    QStringLiteral("HKCU.reg.bad.3")};
        // The same instance goes through all rounds. Each one breaks the hive that the round
        // before had made good again, so the store must notice the new damage despite what it
        // remembers. In the last round, with i at 2, all three kept copies are compared.
        for (qsizetype i = 0; i < brokenTexts.size(); ++i) {
            writeFile(hive, brokenTexts.at(i));
            if (noticedByARead)
                QVERIFY(!registry.keyExists(RegistryRoot::CurrentUser, QStringLiteral("Software")));
            QVERIFY(registry.setValue(RegistryRoot::CurrentUser, kerboKey, QStringLiteral("Giro"),
                                      RegistryValue::dword(static_cast<std::uint32_t>(i))));
            // The older copies kept aside stay as they were.
            for (qsizetype kept = 0; kept <= i; ++kept)
                QCOMPARE(readFile(QDir(store()).filePath(keptNames.at(kept))), brokenTexts.at(kept));
            // Parsed without the store, so the new file has to be valid by itself, with Giro as
            // the only value of the key.
            const std::optional<platform::HiveKey> fresh =
                HiveFormat(QStringLiteral("HKEY_CURRENT_USER")).parse(readFile(hive));
            QVERIFY(fresh);
            QCOMPARE(fresh->findKey({QStringLiteral("Software"), QStringLiteral("Lumvane"), QStringLiteral("Kerbo")})
                         ->values()
                         .size(),
                     std::size_t{1});
        }
    }

    // A file far beyond any settings goes aside unread, as an unreadable one does.
    void oversizedHiveIsKeptAside()
    {
        QDir().mkpath(store());
        Registry registry(store());
        const QString hive = registry.hiveFilePath(RegistryRoot::CurrentUser);
        {
            // The inner scope closes the file, so its text and size are on disk before the
            // registry looks.
            QFile file(hive);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software]\n\"x\"=\"");
            // One byte more than 64 MiB, 67108865 in all. Resizing pads the file with zeros, so no
            // such block has to be built in memory.
            QVERIFY(file.resize(64 * 1024 * 1024 + 1));
        }
        QVERIFY(!registry.keyExists(RegistryRoot::CurrentUser, QStringLiteral("Software")));
        QVERIFY(
            registry.setValue(RegistryRoot::CurrentUser, kerboKey, QStringLiteral("Giro"), RegistryValue::dword(1)));
        // The full size shows that the file was put aside whole, not cut short, while the new hive
        // holds one value.
        QCOMPARE(QFileInfo(QDir(store()).filePath(QStringLiteral("HKCU.reg.bad"))).size(), 64 * 1024 * 1024 + 1);
        QVERIFY(QFileInfo(hive).size() < 1024);
    }

    void changesByOthersAreSeen()
    {
        // Both instances stay alive throughout, so each has something remembered that the other
        // makes out of date.
        Registry mine(store());
        Registry other(store());
        QVERIFY(mine.setValue(RegistryRoot::CurrentUser, kerboKey, QStringLiteral("A"), RegistryValue::dword(1)));
        QCOMPARE(other.value(RegistryRoot::CurrentUser, kerboKey, QStringLiteral("A")), RegistryValue::dword(1));
        QVERIFY(other.setValue(RegistryRoot::CurrentUser, kerboKey, QStringLiteral("A"), RegistryValue::dword(2)));
        QCOMPARE(mine.value(RegistryRoot::CurrentUser, kerboKey, QStringLiteral("A")), RegistryValue::dword(2));
        // A change made by hand, in place, is seen as well.
        writeFile(
            mine.hiveFilePath(RegistryRoot::CurrentUser),
            "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Lumvane\\Kerbo]\n\"A\"=dword:00000010\n\"B\"=\"\"\n");
        // The digits in the file are hexadecimal: 00000010 is 16.
        QCOMPARE(mine.value(RegistryRoot::CurrentUser, kerboKey, QStringLiteral("A")), RegistryValue::dword(16));
        // The write must build on the file as edited by hand. Were it built on what this instance
        // remembered, B would be lost.
        QVERIFY(mine.setValue(RegistryRoot::CurrentUser, kerboKey, QStringLiteral("C"), RegistryValue::dword(3)));
        QCOMPARE(other.valueNames(RegistryRoot::CurrentUser, kerboKey),
                 (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
        // Deleting the file empties the store.
        QVERIFY(QFile::remove(mine.hiveFilePath(RegistryRoot::CurrentUser)));
        // This instance listed the values a moment ago, so it has to drop what it remembers once
        // the file is gone.
        QVERIFY(!other.keyExists(RegistryRoot::CurrentUser, kerboKey));
    }

    // In a batch the file is looked at once: another store's change shows after it, and
    // the batch's own writes, made on the file as it is, show at once.
    void batchLooksAtTheFileOnce()
    {
        Registry mine(store());
        Registry other(store());
        QVERIFY(mine.setValue(RegistryRoot::CurrentUser, kerboKey, QStringLiteral("A"), RegistryValue::dword(1)));
        {
            // The batch lasts as long as this object, so the braces mark where it ends.
            const Registry::Batch batch(mine);
            QCOMPARE(mine.value(RegistryRoot::CurrentUser, kerboKey, QStringLiteral("A")), RegistryValue::dword(1));
            QVERIFY(other.setValue(RegistryRoot::CurrentUser, kerboKey, QStringLiteral("A"), RegistryValue::dword(2)));
            // The file already says 2, but the first read of the batch fixed what later reads see.
            QCOMPARE(mine.value(RegistryRoot::CurrentUser, kerboKey, QStringLiteral("A")), RegistryValue::dword(1));
            QVERIFY(mine.setValue(RegistryRoot::CurrentUser, kerboKey, QStringLiteral("B"), RegistryValue::dword(3)));
            // Writing B took in the file as it stood, with A at 2. Had it saved its older view, A
            // would have gone back to 1 and the other store's change would be lost.
            QCOMPARE(mine.value(RegistryRoot::CurrentUser, kerboKey, QStringLiteral("A")), RegistryValue::dword(2));
            QCOMPARE(mine.value(RegistryRoot::CurrentUser, kerboKey, QStringLiteral("B")), RegistryValue::dword(3));
            QVERIFY(other.setValue(RegistryRoot::CurrentUser, kerboKey, QStringLiteral("A"), RegistryValue::dword(4)));
        }
        // With the batch over, the next read looks at the file again and finds the 4 written
        // during the batch.
        QCOMPARE(mine.value(RegistryRoot::CurrentUser, kerboKey, QStringLiteral("A")), RegistryValue::dword(4));
        QCOMPARE(other.value(RegistryRoot::CurrentUser, kerboKey, QStringLiteral("B")), RegistryValue::dword(3));
    }

    void writingWhatIsThereLeavesTheFile()
    {
        Registry registry(store());
        QVERIFY(registry.setValue(RegistryRoot::CurrentUser, kerboKey, QStringLiteral("A"), RegistryValue::dword(1)));
        // A new file moved over the old one has a different inode, so an equal number afterwards
        // shows that no replacement took place.
        const ino_t before = inodeOf(registry.hiveFilePath(RegistryRoot::CurrentUser));
        // The other spelling must not count as a change, since the first one is kept and the dword
        // is the same.
        QVERIFY(registry.setValue(RegistryRoot::CurrentUser, QStringLiteral("software\\lumvane\\kerbo"),
                                  QStringLiteral("a"), RegistryValue::dword(1)));
        QVERIFY(registry.createKey(RegistryRoot::CurrentUser, kerboKey));
        QCOMPARE(inodeOf(registry.hiveFilePath(RegistryRoot::CurrentUser)), before);
    }

    // Reads, and writes of what is there, open the file once until another store changes it.
    void unchangedFileIsReadOnce()
    {
        Registry other(store());
        QVERIFY(other.setValue(RegistryRoot::CurrentUser, kerboKey, QStringLiteral("A"), RegistryValue::dword(1)));
        // Made after the first write, because the folder must exist and the openings of that write
        // should not count.
        OpeningsWatch openings(store());
        QVERIFY(openings.isWatching());
        const QString hiveName = QFileInfo(other.hiveFilePath(RegistryRoot::CurrentUser)).fileName();
        Registry mine(store());
        // One call makes 300 registry calls, 100 each of a read, a write of the value already
        // there and a creation of an existing key.
        const auto readMany = [&](std::uint32_t expected) {
            for (int i = 0; i < 100; ++i) {
                QCOMPARE(mine.value(RegistryRoot::CurrentUser, kerboKey, QStringLiteral("A")),
                         RegistryValue::dword(expected));
                QVERIFY(mine.setValue(RegistryRoot::CurrentUser, kerboKey, QStringLiteral("a"),
                                      RegistryValue::dword(expected)));
                QVERIFY(mine.createKey(RegistryRoot::CurrentUser, kerboKey));
            }
        };
        readMany(1);
        // The 300 calls share a single opening, the one that loaded the file.
        QCOMPARE(openings.take(hiveName), 1);
        QVERIFY(other.setValue(RegistryRoot::CurrentUser, kerboKey, QStringLiteral("A"), RegistryValue::dword(2)));
        // Throws away the openings caused by the other store's write, so that the next count
        // covers this instance alone.
        openings.take(hiveName);
        readMany(2);
        QCOMPARE(openings.take(hiveName), 1);
        // A file that is gone reads empty at once.
        QVERIFY(QFile::remove(other.hiveFilePath(RegistryRoot::CurrentUser)));
        QVERIFY(!mine.keyExists(RegistryRoot::CurrentUser, kerboKey));
    }

    void defaultDirectoryFollowsTheEnvironment_data()
    {
        QTest::addColumn<QByteArray>("registryDir");
        QTest::addColumn<QByteArray>("configHome");
        QTest::addColumn<QString>("expected");
        const QString home = QDir::homePath();
        QTest::newRow("own variable first") << QByteArray("/srv/reg") << QByteArray("/srv/config") << "/srv/reg";
        // The store adds its own folder name to the configuration home, while the folder in its
        // own variable is taken as it is.
        QTest::newRow("config home") << QByteArray() << QByteArray("/srv/config") << "/srv/config/Lumvane";
        // The variables are set but empty here, which has to count the same as not set.
        QTest::newRow("home") << QByteArray() << QByteArray() << home + "/.config/Lumvane";
        QTest::newRow("relative config home is ignored")
            << QByteArray() << QByteArray("config") << home + "/.config/Lumvane";
    }

    void defaultDirectoryFollowsTheEnvironment()
    {
        QFETCH(QByteArray, registryDir);
        QFETCH(QByteArray, configHome);
        QFETCH(QString, expected);
        const QByteArray savedRegistryDir = qgetenv("KERBO_REGISTRY_DIR");
        const QByteArray savedConfigHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("KERBO_REGISTRY_DIR", registryDir);
        qputenv("XDG_CONFIG_HOME", configHome);
        const QString directory = Registry::defaultDirectory();
        // Put back before the comparison, because a failing QCOMPARE leaves the function at once
        // and later tests would run with the changed variables.
        qputenv("KERBO_REGISTRY_DIR", savedRegistryDir);
        qputenv("XDG_CONFIG_HOME", savedConfigHome);
        QCOMPARE(directory, expected);
    }
};

// Needs no display, as only a core application is created. The generated file is included below
// because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TstRegistry)
#include "tst_registry.moc"
