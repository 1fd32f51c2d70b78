// Writing: archives the layer writes pass the peer tools and extract to the same bytes; changes
// in place (add, delete, comments) keep the archive valid; limits are refused, never written wrong.
#include "AesCipher.h"
#include "Archive.h"
#include "CZipException.h"
#include "RawZipBuilder.h"
#include "WorkerThreads.h"
#include "ZipTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <unistd.h>

using namespace ZipTestSupport;

namespace {

const QString entryComment = QString::fromUtf8("commento dell'entrata è");
const QString archiveCommentText = QString::fromUtf8("Commento dell'archivio: perché no?");

// Adds every file and folder below dir under its relative name.
void addTree(zip::Archive& zip, const QString& dir, int level)
{
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    // The paths are collected and sorted before anything is added, because the iterator promises
    // no order and the entry order would otherwise depend on the file system. Sorting also puts a
    // folder before its contents, since "a" sorts before "a/b".
    QStringList paths;
    while (it.hasNext())
        paths << it.next();
    paths.sort();
    const QDir base(dir);
    for (const QString& path : paths)
        QVERIFY(zip.addFile(path.toStdString(), base.relativeFilePath(path).toStdString(), level));
}

// Called once to write the entry and again for the expected content, so it must give the same
// bytes each time. The compressible text is followed by random bytes that are not.
QByteArray streamedContent()
{
    return text(100000) + randomBytes(5000, 11);
}

// Adds an entry from memory in three pieces of 40000, 0 and the remaining bytes, which have to
// come out as one stream. The name is given with "\" and expectedTree() looks for it with "/", so
// the separator has to be turned into a folder on extraction.
void addStreamedEntry(zip::Archive& zip, int level)
{
    zip::EntryInfo header;
    header.name = "flusso\\dati.txt";
    header.comment = entryComment.toStdString();
    QVERIFY(zip.openNewEntry(header, level));
    const QByteArray data = streamedContent();
    QVERIFY(zip.writeNewEntry(data.constData(), 40000));
    // An empty write in the middle has to succeed and must neither end the entry nor disturb the
    // data around it.
    QVERIFY(zip.writeNewEntry(data.constData() + 40000, 0));
    QVERIFY(zip.writeNewEntry(data.constData() + 40000, static_cast<size_t>(data.size() - 40000)));
    QVERIFY(zip.closeNewEntry());
}

QMap<QString, QByteArray> expectedTree(const QString& tree)
{
    auto expected = treeContents(tree);
    expected.insert("flusso/dati.txt", streamedContent());
    return expected;
}

// Builds a shell command that lets Python's zipfile check each entry's CRC: testzip() returns the
// first bad name or None, printed as BAD or OK. Both arguments are put in single quotes, so
// neither may contain one. Passing them to a single arg() call keeps a "%1" inside the path from
// being replaced.
QString pythonTest(const QString& archive, const QString& password)
{
    return QString(
               "python3 -c \"import zipfile,sys; z=zipfile.ZipFile(sys.argv[1]); z.setpassword(sys.argv[2].encode()); "
               "r=z.testzip(); print('BAD', r) if r else print('OK')\" '%1' '%2'")
        .arg(archive, password);
}

}  // namespace

class TestZipWrite : public QObject {
    Q_OBJECT

private slots:
    void peersAcceptOurArchive_data();
    void peersAcceptOurArchive();
    void selfExtractingPrefix();
    void changesInPlace();
    void changesBehindAPrefix_data();
    void changesBehindAPrefix();
    void parallelAddWritesTheSameArchive_data();
    void parallelAddWritesTheSameArchive();
    void largeFileIsOneStreamForEveryPeer();
    void cancelInALargeFileRollsBack_data();
    void cancelInALargeFileRollsBack();
    void createReplacesFile();
    void readOnlyRefusesChanges();
    void storedNamesSurviveRewrites();
};

// Names are kept once when their stored bytes are the shown name with "/"; the others keep their
// bytes. Both must come out of a rewritten directory byte for byte.
void TestZipWrite::storedNamesSurviveRewrites()
{
    QTemporaryDir work;
    struct Name {
        QByteArray stored;
        uint16_t flag;
        QString shown;
    };
    // The flag decides how the stored bytes are read. With 0 they are code page 437, where 0x82 is
    // "é"; with 0x800 they are UTF-8. The first two rows are shown with the same separator but
    // stored with different ones, so the shown name is not enough to write the stored one back.
    const QList<Name> names = {
        {"dir/x.txt", 0, "dir\\x.txt"},
        {"win\\dir\\y.txt", 0, "win\\dir\\y.txt"},
        {"caf\x82.txt", 0, QString::fromUtf8("caf\xc3\xa9.txt")},
        {"citt\xc3\xa0/z.txt", 0x800, QString::fromUtf8("citt\xc3\xa0\\z.txt")},
    };
    RawZipBuilder builder;
    for (const Name& name : names) {
        RawZipBuilder::Entry e;
        e.name = name.stored;
        e.flag = name.flag;
        e.content = "contenuto";
        builder.add(e);
    }
    const QString archive = work.filePath("nomi.zip");
    writeFile(archive, builder.build());
    writeFile(work.filePath("nuovo.txt"), "nuovo");
    // Looks at the file's raw bytes as well as at the names the layer shows. The four original
    // entries have to keep indexes 0 to 3 whatever was added behind them, and the content
    // "contenuto" is free of the names, so it does not add to the count.
    const auto check = [&](int expectedCount) {
        const QByteArray bytes = readFile(archive);
        for (const Name& name : names)
            QVERIFY2(bytes.count(name.stored) == 2, name.stored.constData());  // local and central header
        zip::Archive zip;
        zip.open(archive.toStdString(), zip::OpenMode::readOnly);
        QCOMPARE(zip.entryCount(), expectedCount);
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(QString::fromStdString(zip.entry(i)->name), names.at(i).shown);
    };
    {
        zip::Archive zip;
        zip.open(archive.toStdString(), zip::OpenMode::readWrite);
        QVERIFY(zip.addFile(work.filePath("nuovo.txt").toStdString(), -1, false));
        zip.close();
    }
    check(5);
    {
        zip::Archive zip;
        zip.open(archive.toStdString(), zip::OpenMode::readWrite);
        // Index 4 is the file added just before. Removing it makes the directory be written a
        // second time, now from names read back out of an archive this layer wrote.
        zip.deleteByIndexes({4});
        zip.close();
    }
    check(4);
}

void TestZipWrite::peersAcceptOurArchive_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("password");
    // Level 0 stores, 1 and 9 are the ends of Deflate's range and -1 is zlib's default. Each comes
    // with and without a password, which makes eight rows.
    for (int level : {0, 1, -1, 9}) {
        QTest::addRow("level %d", level) << level << QString();
        QTest::addRow("level %d, password", level) << level << QStringLiteral("segreto");
    }
}

void TestZipWrite::peersAcceptOurArchive()
{
    QFETCH(int, level);
    QFETCH(QString, password);
    QTemporaryDir work;
    const QString tree = work.filePath("tree");
    makeSampleTree(tree);
    const QString archive = work.filePath("nuovo.zip");
    {
        zip::Archive zip;
        zip.open(archive.toStdString(), zip::OpenMode::create);
        QCOMPARE(zip.multiDiskMode(), zip::MultiDisk::none);
        // Set before the first file is added, because the password applies to the entries opened
        // after it.
        zip.setPassword(password.toStdString());
        addTree(zip, tree, level);
        addStreamedEntry(zip, level);
        QVERIFY(zip.setArchiveComment(archiveCommentText.toStdString()));
        zip.close();
    }
    const auto expected = expectedTree(tree);
    const QString pw = password;

    // Our own reading first: names, comments, flags.
    {
        zip::Archive zip;
        zip.open(archive.toStdString(), zip::OpenMode::readOnly);
        QCOMPARE(QString::fromStdString(zip.archiveComment()), archiveCommentText);
        zip.setPassword(pw.toStdString());
        bool sawStreamed = false;
        for (int i = 0; i < zip.entryCount(); ++i) {
            zip::EntryInfo info;
            zip.entryInfo(i, info);
            // Folders have no data to deflate, so they are method 0 at any level: at level 9 a
            // file has to be 8 and a folder 0, at level 0 both are 0. Encryption likewise is
            // expected on files only.
            QCOMPARE(info.method, uint16_t(level == 0 || info.isDirectory() ? 0 : 8));
            QCOMPARE(info.isEncrypted(), !pw.isEmpty() && !info.isDirectory());
            if (info.name == "flusso\\dati.txt") {
                sawStreamed = true;
                QCOMPARE(QString::fromStdString(info.comment.str()), entryComment);
            }
            zip.testEntry(i);
        }
        // The comment is checked inside the loop only if the streamed entry turns up, so its
        // absence has to be caught here.
        QVERIFY(sawStreamed);
    }

    // Each peer is looked for separately and left out when it is not installed, so the checks by
    // the layer itself count on any machine.
    if (!tool("unzip").isEmpty()) {
        QStringList args{"-t"};
        if (!pw.isEmpty())
            args << "-P" << pw;
        const ToolRun t = run(tool("unzip"), args << archive);
        QVERIFY2(t.exitCode == 0, t.output.constData());
        QStringList x{"-q"};
        if (!pw.isEmpty())
            x << "-P" << pw;
        const ToolRun e = run(tool("unzip"), x << archive << "-d" << work.filePath("unzip"));
        QVERIFY2(e.exitCode == 0, e.output.constData());
        QCOMPARE(treeContents(work.filePath("unzip")), expected);
    }
    if (!tool("7zz").isEmpty()) {
        const ToolRun t = run(tool("7zz"), {"t", "-p" + pw, archive});
        QVERIFY2(t.exitCode == 0, t.output.constData());
        const ToolRun e = run(tool("7zz"), {"x", "-y", "-p" + pw, "-o" + work.filePath("7zz"), archive});
        QVERIFY2(e.exitCode == 0, e.output.constData());
        QCOMPARE(treeContents(work.filePath("7zz")), expected);
    }
    if (!tool("python3").isEmpty()) {
        const ToolRun t = shell(pythonTest(archive, pw));
        QVERIFY2(t.exitCode == 0 && t.output.trimmed() == "OK", t.output.constData());
    }
    if (!tool("bsdtar").isEmpty()) {
        // bsdtar changes into the folder given with -C and does not create it.
        QDir().mkpath(work.filePath("bsdtar"));
        QStringList args{"-x", "-f", archive, "-C", work.filePath("bsdtar")};
        if (!pw.isEmpty())
            args << "--passphrase" << pw;
        const ToolRun e = run(tool("bsdtar"), args);
        QVERIFY2(e.exitCode == 0, e.output.constData());
        QCOMPARE(treeContents(work.filePath("bsdtar")), expected);
    }
}

void TestZipWrite::selfExtractingPrefix()
{
    QTemporaryDir work;
    const QString tree = work.filePath("tree");
    makeSampleTree(tree);
    const QString plain = work.filePath("plain.zip");
    {
        zip::Archive zip;
        zip.open(plain.toStdString(), zip::OpenMode::create);
        addTree(zip, tree, -1);
        zip.close();
    }
    // The self-extractor layout: the stub, the folder field, then the archive unchanged.
    const QString exe = work.filePath("auto.exe");
    // The archive now begins 143360 + 264 = 143624 bytes into the file, while the offsets inside
    // it still count from its own first byte. A reader has to find out the difference and add it
    // to each offset.
    writeFile(exe, randomBytes(143360, 5) + QByteArray(264, '\0') + readFile(plain));
    {
        zip::Archive zip;
        zip.open(exe.toStdString(), zip::OpenMode::readOnly);
        extractAll(zip, work.filePath("ours"));
        QCOMPARE(treeContents(work.filePath("ours")), treeContents(tree));
    }
    if (!tool("unzip").isEmpty()) {
        // unzip reports bytes in front of the archive as a warning with exit code 1, so that code
        // is accepted as long as the output says that no errors were found.
        const ToolRun t = run(tool("unzip"), {"-t", exe});
        QVERIFY2(t.exitCode <= 1 && t.output.contains("No errors detected"), t.output.constData());
    }
    if (!tool("7zz").isEmpty()) {
        const ToolRun t = run(tool("7zz"), {"t", exe});
        QVERIFY2(t.exitCode == 0, t.output.constData());
    }
    if (!tool("python3").isEmpty()) {
        const ToolRun t = shell(pythonTest(exe, {}));
        QVERIFY2(t.output.trimmed() == "OK", t.output.constData());
    }
    if (!tool("bsdtar").isEmpty()) {
        QDir().mkpath(work.filePath("bsdtar"));
        const ToolRun x = run(tool("bsdtar"), {"-x", "-f", exe, "-C", work.filePath("bsdtar")});
        QVERIFY2(x.exitCode == 0, x.output.constData());
        QCOMPARE(treeContents(work.filePath("bsdtar")), treeContents(tree));
    }
}

void TestZipWrite::changesInPlace()
{
    if (tool("zip").isEmpty() || tool("unzip").isEmpty())
        QSKIP("zip and unzip not installed");
    QTemporaryDir work;
    const QString tree = work.filePath("tree");
    makeSampleTree(tree);
    const QString archive = work.filePath("a.zip");
    // With -z, zip reads the archive comment from standard input; /dev/null gives it an empty one
    // and keeps it from waiting for the terminal.
    QVERIFY(shell("cd tree && zip -q -r -z ../a.zip . < /dev/null", work.path()).exitCode == 0);
    writeFile(work.filePath("nuovo.txt"), text(20000));

    // Opens the file anew at each call, so it shows what is on disk and not what the writing
    // archive holds in memory. That is why it is called only after a commit, a deletion or a
    // close.
    const auto names = [&] {
        zip::Archive zip;
        zip.open(archive.toStdString(), zip::OpenMode::readOnly);
        QStringList out;
        for (int i = 0; i < zip.entryCount(); ++i) {
            zip::EntryInfo info;
            zip.entryInfo(i, info);
            out << QString::fromStdString(info.name);
        }
        return out;
    };
    const QStringList before = names();
    const auto unzipOk = [&] {
        const ToolRun t = run(tool("unzip"), {"-t", archive});
        return t.exitCode == 0;
    };

    // One archive object stays open through all the changes. After each commit() it has to go on
    // from the state just written, so a stale offset or count would show up in a later step.
    zip::Archive zip;
    zip.open(archive.toStdString(), zip::OpenMode::readWrite);
    QVERIFY(zip.addFile(work.filePath("nuovo.txt").toStdString(), -1, false));
    zip.commit();
    QVERIFY(unzipOk());
    QCOMPARE(names(), before + QStringList{"nuovo.txt"});

    QVERIFY(zip.setArchiveComment("nuovo commento"));
    QVERIFY(zip.setEntryComment(0, entryComment.toStdString()));
    // The number of entries is the first index out of range and has to be refused, not taken as
    // the last entry.
    QVERIFY(!zip.setEntryComment(zip.entryCount(), "x"));
    zip.commit();
    QVERIFY(unzipOk());

    // No commit() follows: a deletion is written at once, and names() sees it on disk straight
    // away.
    zip.deleteByIndexes({indexOf(zip, "testo.txt")});
    QStringList expected = before + QStringList{"nuovo.txt"};
    expected.removeAll("testo.txt");
    QCOMPARE(names(), expected);
    QVERIFY(unzipOk());
    // The indexes come unsorted, with 0 twice and 999 beyond the end. Exactly two entries may go,
    // the first and the last: a repeated 0 must not take the entry that moves up, and the removal
    // of one must not shift the meaning of the other.
    zip.deleteByIndexes({zip.entryCount() - 1, 0, 0, 999});
    expected.removeFirst();
    expected.removeLast();
    QCOMPARE(names(), expected);
    QVERIFY(zip.addFile(work.filePath("nuovo.txt").toStdString(), "di nuovo.txt", 9));
    zip.close();
    QVERIFY(unzipOk());
    QCOMPARE(names(), expected + QStringList{"di nuovo.txt"});

    zip::Archive check;
    check.open(archive.toStdString(), zip::OpenMode::readOnly);
    QCOMPARE(check.archiveComment(), std::string("nuovo commento"));
    QCOMPARE(entriesInMemory(check).value("di nuovo.txt"), text(20000));
    // After an orderly close no journal may remain, since one left there would mark the change as
    // interrupted.
    QVERIFY(!QFileInfo::exists(archive + "-journal"));
}

void TestZipWrite::parallelAddWritesTheSameArchive_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("threadsRefused");
    QTest::addColumn<bool>("aes");
    for (int level : {0, 1, -1, 9})
        QTest::addRow("level %d", level) << level << false << false;
    // These rows set threadsRefused, which makes WorkerThreads refuse to start threads, so
    // addFiles() has to do the work without them.
    QTest::newRow("no thread can start") << -1 << true << false;
    QTest::newRow("AES") << -1 << false << true;
    QTest::newRow("AES, no thread can start") << -1 << true << true;
}

// The archive is the same bytes whether the files are added one by one, as a list on every core
// or as a list with no thread to be had: small files whole (one too large for a worker's own room
// among them), larger ones in linked blocks, with AES encrypted on the workers (its salts, drawn
// in entry order, fixed here).
void TestZipWrite::parallelAddWritesTheSameArchive()
{
    QFETCH(int, level);
    QFETCH(bool, threadsRefused);
    QFETCH(bool, aes);
    uint32_t salts = 0;
    // Random salts would make two AES archives differ in any case, so both runs draw them from
    // this counter. Setting it back to 0 before each run gives the n-th encrypted entry the same
    // salt in both, provided that the salts are drawn in entry order.
    const auto fixSalts = [&] {
        salts = 0;
        if (aes)
            zip::AesCipher::useSaltSource([&salts](uint8_t* salt, size_t size) {
                // The four bytes of the product are repeated to fill the salt. For a counter of 1
                // the product is 0x9E3779B1 and the salt reads B1 79 37 9E B1 and so on. The
                // multiplier is odd, so different counters give different products even after the
                // wrap at 32 bits.
                for (size_t i = 0; i < size; ++i)
                    salt[i] = static_cast<uint8_t>((salts * 2654435761u) >> (8 * (i % 4)));
                ++salts;
            });
    };
    const auto encrypt = [&](zip::Archive& zip) {
        if (!aes)
            return;
        zip.setEncryption(zip::Encryption::aes256);
        zip.setPassword("segreto");
    };
    QTemporaryDir work;
    const QString tree = work.filePath("tree");
    makeSampleTree(tree);
    // The sizes climb from an empty file at i = 0 to 148553 + 1937 = 150490 bytes at i = 149. The
    // random part differs from file to file, so content that ended up under the wrong name would
    // be noticed.
    for (int i = 0; i < 150; ++i)
        writeFile(QString("%1/molti/f%2.txt").arg(tree).arg(i), text(i * 997) + randomBytes(i * 13, quint32(i)));
    writeFile(tree + "/grande.bin", text(9 << 20));  // beyond the block size: in linked blocks in between
    writeFile(tree + "/medio.txt", text(700 << 10));
    writeFile(tree + "/largo.bin", text(3 << 20) + randomBytes(1 << 20, 9));
    QDirIterator it(tree, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList paths;
    while (it.hasNext())
        paths << it.next();
    paths.sort();
    // A file that does not exist sits among the others. It has to fail alone, leave no entry and
    // keep its place in the outcomes, which are compared by position with those of the single
    // calls.
    paths.insert(3, work.filePath("non esiste.txt"));
    std::vector<zip::Archive::FileToAdd> files;
    for (const QString& p : paths)
        files.push_back({p.toStdString(), QDir(tree).relativeFilePath(p).toStdString()});

    const QString one = work.filePath("uno.zip");
    const QString many = work.filePath("molti.zip");
    std::vector<bool> sequential;
    {
        zip::Archive zip;
        zip.open(one.toStdString(), zip::OpenMode::create);
        encrypt(zip);
        fixSalts();
        for (const auto& f : files)
            sequential.push_back(zip.addFile(f.diskPath, f.entryName, level));
        zip.close();
    }
    uint64_t derived = 0;
    {
        zip::Archive zip;
        zip.open(many.toStdString(), zip::OpenMode::create);
        encrypt(zip);
        fixSalts();
        // The count of derivations runs on across archives, so only the difference around
        // addFiles() belongs to this run.
        const uint64_t derivedBefore = zip::AesCipher::derivations();
        zip::WorkerThreads::refuseStarts(threadsRefused);
        const std::vector<zip::Archive::AddOutcome> outcomes = zip.addFiles(files, level);
        // The refusal applies to the whole process, not to this archive, so it is lifted directly
        // after the call it was meant for.
        zip::WorkerThreads::refuseStarts(false);
        derived = zip::AesCipher::derivations() - derivedBefore;
        // addFiles() tells more than success or failure, while addFile() gives a bool, so the
        // outcomes are reduced to "added or not" before they are compared.
        std::vector<bool> added;
        for (const zip::Archive::AddOutcome outcome : outcomes)
            added.push_back(outcome == zip::Archive::AddOutcome::added);
        QCOMPARE(added, sequential);
        zip.close();
    }
    // The installed source refers to the local counter salts, so it must be taken out before the
    // function ends; the checks below draw no salts.
    zip::AesCipher::useSaltSource({});
    QVERIFY(!sequential[3]);
    QCOMPARE(readFile(many), readFile(one));
    zip::Archive check;
    check.open(many.toStdString(), zip::OpenMode::readOnly);
    check.setPassword(aes ? "segreto" : "");
    int encrypted = 0;
    for (int i = 0; i < check.entryCount(); ++i)
        encrypted += check.entry(i)->isAes() ? 1 : 0;
    // One key per encrypted entry (every file), derived once.
    QCOMPARE(derived, uint64_t(encrypted));
    // Keeps the check above from holding trivially: with AES at least one entry must be encrypted,
    // otherwise 0 derivations would match 0 entries, and without AES none may be.
    QCOMPARE(encrypted > 0, aes);
    QCOMPARE(check.entryCount(), int(files.size()) - 1);
    extractAll(check, work.filePath("out"));
    QCOMPARE(treeContents(work.filePath("out")), treeContents(tree));
}

// A file larger than a block is deflated in blocks apart that join into one deflate stream:
// every peer reads it, and each block, primed with the data before it, still finds its matches
// there (a 16 KiB pattern repeated costs nothing after its first time), so the size is zip's.
void TestZipWrite::largeFileIsOneStreamForEveryPeer()
{
    QTemporaryDir work;
    // The pattern is 16384 bytes, well inside Deflate's window of 32768, so each repeat can refer
    // to the one before it. Over 1300 rounds it gives 21299200 bytes, many blocks' worth, and a
    // block that started with an empty window would have to spell the pattern out again.
    const QByteArray content = randomBytes(16 << 10, 7).repeated(1300) + text(12345);
    writeFile(work.filePath("in/grande.bin"), content);
    const QString archive = work.filePath("ours.zip");
    {
        zip::Archive zip;
        zip.open(archive.toStdString(), zip::OpenMode::create);
        QVERIFY(zip.addFile(work.filePath("in/grande.bin").toStdString(), "grande.bin", -1));
        zip.close();
    }
    // The layer's own reading is checked before the tools are looked for, so it takes place even
    // where the test is then skipped.
    zip::Archive check;
    check.open(archive.toStdString(), zip::OpenMode::readOnly);
    QCOMPARE(entriesInMemory(check).value("grande.bin"), content);
    check.close();

    if (tool("zip").isEmpty() || tool("unzip").isEmpty() || tool("7zz").isEmpty() || tool("bsdtar").isEmpty())
        QSKIP("zip, unzip, 7zz or bsdtar not installed");
    QCOMPARE(run(tool("zip"), {"-q", "-6", work.filePath("zip.zip"), "grande.bin"}, work.filePath("in")).exitCode, 0);
    // zip runs at level 6, which is also what zlib's default of -1 stands for, so the two sizes
    // are comparable. One per cent leaves room for the joins between blocks and for different
    // headers, but not for a pattern stored anew in each block.
    const double ratio = double(QFileInfo(archive).size()) / double(QFileInfo(work.filePath("zip.zip")).size());
    QVERIFY2(ratio <= 1.01, qPrintable(QString::number(ratio)));
    // The first word of each list serves as the tool to run and as the name of the folder it
    // extracts into; the rest are its arguments.
    const QStringList peers[] = {
        {"unzip", "-q", archive, "-d", work.filePath("unzip")},
        {"7zz", "x", "-bd", "-o" + work.filePath("7zz"), archive},
        {"bsdtar", "-xf", archive, "-C", work.filePath("bsdtar")},
    };
    for (const QStringList& peer : peers) {
        QDir().mkpath(work.filePath(peer.first()));
        const ToolRun done = run(tool(peer.first()), peer.mid(1));
        QVERIFY2(done.exitCode == 0, done.output.constData());
        QVERIFY2(readFile(work.filePath(peer.first() + "/grande.bin")) == content, qPrintable(peer.first()));
    }
    const ToolRun python = shell(pythonTest(archive, ""));
    QVERIFY2(python.output.startsWith("OK"), python.output.constData());
}

void TestZipWrite::cancelInALargeFileRollsBack_data()
{
    QTest::addColumn<bool>("threadsRefused");
    QTest::addColumn<bool>("aes");
    QTest::newRow("on every core") << false << false;
    QTest::newRow("no thread can start") << true << false;
    QTest::newRow("AES") << false << true;
}

// A cancel stops the adding inside a large file being deflated in blocks, at the next block
// written: addFiles raises aborted, and rollback() puts the archive back byte for byte.
void TestZipWrite::cancelInALargeFileRollsBack()
{
    QFETCH(bool, threadsRefused);
    QFETCH(bool, aes);
    QTemporaryDir work;
    const QString archive = work.filePath("a.zip");
    writeFile(work.filePath("primo.txt"), text(5000));
    {
        zip::Archive zip;
        zip.open(archive.toStdString(), zip::OpenMode::create);
        QVERIFY(zip.addFile(work.filePath("primo.txt").toStdString(), "primo.txt", -1));
        zip.close();
    }
    const QByteArray before = readFile(archive);
    const QByteArray small = text(70000);
    writeFile(work.filePath("piccolo.txt"), small);
    writeFile(work.filePath("grande.bin"), text(20 << 20) + randomBytes(1 << 20, 5));
    // The order matters: a small file that is finished before the cancel, the large one it falls
    // into, and one behind it that should not be reached. The rollback thus has both a complete
    // and a partial entry to remove.
    const std::vector<zip::Archive::FileToAdd> files = {
        {work.filePath("piccolo.txt").toStdString(), "piccolo.txt"},
        {work.filePath("grande.bin").toStdString(), "grande.bin"},
        {work.filePath("primo.txt").toStdString(), "dopo.txt"},
    };
    // The mark is 70000 + 3145728 = 3215728 bytes, about 3 MiB into a "grande.bin" of 21 MiB. It
    // counts the bytes told for all files together, so the small file is part of it.
    const uint64_t cancelAt = uint64_t(small.size()) + (uint64_t{3} << 20);
    uint64_t bytes = 0;
    zip::OperationControl control;
    // advanced gives the bytes done since the last call, not a running total, so they are added up
    // here; cancelled only compares the sum.
    control.advanced = [&](uint64_t n) { bytes += n; };
    control.cancelled = [&] { return bytes >= cancelAt; };

    zip::Archive zip;
    zip.open(archive.toStdString(), zip::OpenMode::readWrite);
    if (aes) {
        zip.setEncryption(zip::Encryption::aes256);
        zip.setPassword("segreto");
    }
    zip::WorkerThreads::refuseStarts(threadsRefused);
    int cause = 0;
    try {
        zip.addFiles(files, -1, {}, control);
    } catch (const zip::CZipException& e) {
        cause = e.cause();
    }
    // Placed after the catch, so that threads are allowed again for later tests although
    // addFiles() ended with an exception.
    zip::WorkerThreads::refuseStarts(false);
    QCOMPARE(cause, int(zip::ZipCause::aborted));
    // Every block read is told, and the stop comes at the block that passes the mark.
    QVERIFY2(bytes >= cancelAt && bytes < cancelAt + (uint64_t{1} << 20), qPrintable(QString::number(bytes)));
    // The rollback has to come before close(), which would otherwise commit what had been added up
    // to the cancel.
    zip.rollback();
    zip.close();
    QCOMPARE(readFile(archive), before);
}

void TestZipWrite::changesBehindAPrefix_data()
{
    QTest::addColumn<QString>("offsets");
    QTest::newRow("counted from the archive") << "relative";
    QTest::newRow("counted from the file, made here") << "absolute";
    QTest::newRow("counted from the file, by zip -A") << "zip -A";
}

// Every change keeps the bytes before the first entry (a self-extractor's program) and offsets
// that are right for the file, however they count.
void TestZipWrite::changesBehindAPrefix()
{
    QFETCH(QString, offsets);
    QTemporaryDir work;
    const QString tree = work.filePath("tree");
    makeSampleTree(tree);
    const QString plain = work.filePath("plain.zip");
    {
        // This block has no close(): the archive commits when it is destroyed at the end of the
        // block, before the file is read below.
        zip::Archive zip;
        zip.open(plain.toStdString(), zip::OpenMode::create);
        addTree(zip, tree, -1);
    }
    const QByteArray stub = randomBytes(143360, 9) + QByteArray(264, '\0');
    // Not ".exe": 7zz would look for a Windows program first and warn that it is none.
    const QString exe = work.filePath("auto.run");
    writeFile(exe, stub + readFile(plain));
    if (offsets == "absolute") {
        zip::Archive zip;
        zip.open(exe.toStdString(), zip::OpenMode::readWrite);
        // Adds the length of the stub to the stored offsets: the entry at offset 0 of the plain
        // archive is now recorded at 143624. The values change but not their width, which is why
        // the file must keep its size.
        zip.makeOffsetsAbsolute();
        zip.close();
    } else if (offsets == "zip -A") {
        if (tool("zip").isEmpty())
            QSKIP("zip is not installed");
        QCOMPARE(run(tool("zip"), {"-qA", exe}).exitCode, 0);
    }
    const QByteArray adjusted = readFile(exe);
    QCOMPARE(adjusted.size(), stub.size() + readFile(plain).size());
    writeFile(work.filePath("nuovo.txt"), text(7000));
    {
        zip::Archive zip;
        zip.open(exe.toStdString(), zip::OpenMode::readWrite);
        QVERIFY(zip.addFile(work.filePath("nuovo.txt").toStdString(), -1, false));
        zip.commit();
        // The index is looked up by name after the commit, so the deletion works on the archive as
        // it was just written behind the stub.
        zip.deleteByIndexes({indexOf(zip, "dati.bin")});
        QVERIFY(zip.setArchiveComment("dopo"));
        zip.close();
    }
    // Adding, deleting and commenting all rewrite the end of the file, and the deletion also moves
    // data, so the stub is compared byte for byte after all of them.
    QCOMPARE(readFile(exe).left(stub.size()), stub);
    auto expected = treeContents(tree);
    expected.remove("dati.bin");
    expected.insert("nuovo.txt", text(7000));
    zip::Archive check;
    check.open(exe.toStdString(), zip::OpenMode::readOnly);
    QCOMPARE(check.archiveComment(), std::string("dopo"));
    extractAll(check, work.filePath("out"));
    QCOMPARE(treeContents(work.filePath("out")), expected);
    // Offsets counted from the file read without a warning from any peer.
    const int warning = offsets == "relative" ? 1 : 0;
    if (!tool("unzip").isEmpty()) {
        const ToolRun t = run(tool("unzip"), {"-t", exe});
        QVERIFY2(t.exitCode <= warning && t.output.contains("No errors detected"), t.output.constData());
    }
    // 7zz is asked only where the offsets count from the file, because with relative ones a
    // warning is to be expected and the check would not hold.
    if (!tool("7zz").isEmpty() && warning == 0) {
        const ToolRun t = run(tool("7zz"), {"t", exe});
        QVERIFY2(t.exitCode == 0 && !t.output.contains("WARNING"), t.output.constData());
    }
}

void TestZipWrite::createReplacesFile()
{
    QTemporaryDir work;
    const QString archive = work.filePath("a.zip");
    // The old content is no archive at all, so create must discard it without trying to read it.
    writeFile(archive, text(5000));
    zip::Archive zip;
    zip.open(archive.toStdString(), zip::OpenMode::create);
    QCOMPARE(zip.entryCount(), 0);
    QCOMPARE(zip.archivePath(), archive.toStdString());
    zip.close();
    // An archive without entries and without a comment is just the end of central directory
    // record, whose fixed part is 22 bytes. A larger file would mean that some of the old 5000
    // bytes remained.
    QCOMPARE(QFileInfo(archive).size(), 22);
    zip::Archive check;
    check.open(archive.toStdString(), zip::OpenMode::readOnly);
    QCOMPARE(check.entryCount(), 0);
}

void TestZipWrite::readOnlyRefusesChanges()
{
    QTemporaryDir work;
    const QString archive = work.filePath("a.zip");
    writeFile(work.filePath("f.txt"), "dati");
    {
        zip::Archive zip;
        zip.open(archive.toStdString(), zip::OpenMode::create);
        QVERIFY(zip.addFile(work.filePath("f.txt").toStdString(), -1, false));
    }  // the destructor commits
    const QByteArray before = readFile(archive);
    zip::Archive zip;
    zip.open(archive.toStdString(), zip::OpenMode::readOnly);
    QCOMPARE(zip.entryCount(), 1);
    // The two ways of refusing differ: setting a comment returns false, while addFile() raises an
    // exception with the cause readOnly. Callers have to be ready for both.
    QVERIFY(!zip.setArchiveComment("x"));
    QVERIFY(!zip.setEntryComment(0, "x"));
    try {
        zip.addFile(work.filePath("f.txt").toStdString(), -1, false);
        QFAIL("added to a read-only archive");
    } catch (const zip::CZipException& e) {
        QCOMPARE(e.cause(), int(zip::ZipCause::readOnly));
    }
    zip.close();
    QCOMPARE(readFile(archive), before);

    // Before open() there is no archive to hold a comment, so the call returns false here too.
    zip::Archive open;
    QVERIFY(!open.setArchiveComment("closed"));
    zip::EntryInfo header;
    header.name = "a";
    open.open(archive.toStdString(), zip::OpenMode::readWrite);
    // From here to closeEntryAfterFailure() an entry is open. Its encryption is settled when it is
    // opened, so a new password is refused until it is closed.
    QVERIFY(open.openNewEntry(header, -1));
    QVERIFY(!open.setPassword("no"));
    // Gives up the begun entry instead of finishing it. The archive is usable again afterwards,
    // which the accepted password shows, and the comparison after close() proves that neither the
    // header nor any data of "a" stayed in the file.
    open.closeEntryAfterFailure();
    QVERIFY(open.setPassword("ora sì"));
    open.close();
    QCOMPARE(readFile(archive), before);
}

QTEST_GUILESS_MAIN(TestZipWrite)
#include "tst_zip_write.moc"
