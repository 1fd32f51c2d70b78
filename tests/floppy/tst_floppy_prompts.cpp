// Disk-change prompts answered without a person: "disco:IMAGE" puts a floppy image in the drive
// A: and presses OK, "ok" keeps the disk in, and an unattended run writes and reads a spanned
// set over images through the program's own prompt, swapping disks where a person would.
#include "Archive.h"
#include "CInterazioneUi.h"
#include "FloppyDrive.h"
#include "FloppyImages.h"
#include "FloppyVolumeProvider.h"
#include "PrivateRuntime.h"
#include "TranscriptFile.h"
#include "UiService.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace platform;

// QTest stores column values by their meta type, so Answer has to be declared to Qt before
// diskAnswerWords_data can have a column of it. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(platform::Answer)

namespace {

// An archive whose disk changes go to the prompts the operations show.
std::unique_ptr<zip::Archive> ConLeDomande()
{
    auto zip = std::make_unique<zip::Archive>();
    // The prompt service is looked up when a disk is asked for, not when the archive is built, so
    // the archive holds no pointer to it. The bool that comes back decides whether the archive
    // goes on with the disk.
    zip->setDiskChangeCallback(
        [](int nDisco, zip::DiskRequest motivo) { return CInterazioneUi::Predefinita().CambioDisco(nDisco, motivo); });
    return zip;
}

const QString caption = QStringLiteral("Kerbo");
const QString insertDisk2 = QStringLiteral("Per favore inserire il disco numero 2");

// Skipping empty parts drops the piece after the final newline, so "a\nb\n" gives two lines and
// not three. A file that cannot be opened gives an empty list, which the caller notices as a wrong
// line count.
QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Ends the last line with a newline too, so an empty list still writes one byte and counts as
// success. The folder has to exist already, because opening a QFile does not create it.
bool writeLines(const QString& path, const QStringList& lines)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) > 0;
}

}  // namespace

class TestFloppyPrompts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void diskAnswerWords_data();
    void diskAnswerWords();
    void scriptedDiskPrompt_data();
    void scriptedDiskPrompt();
    void diskAnswerFitsNoOtherBox();
    void unattendedRunSwapsDisks();

private:
    QTemporaryDir m_work;
};

void TestFloppyPrompts::initTestCase()
{
    // A failed check in initTestCase makes QTest skip the test functions, so a machine without
    // mtools reports one clear failure instead of one for every image that cannot be made.
    QVERIFY2(FloppyImages::runTool(QStringLiteral("mformat"), {QStringLiteral("--version")}),
             "mtools is missing: scripts/ensure-deps installs it");
    QVERIFY(m_work.isValid());
}

void TestFloppyPrompts::diskAnswerWords_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<Answer>("button");
    QTest::addColumn<QString>("image");
    // The word that wordFromAnswer makes from the parsed answer. It equals the input only for a
    // valid disk word; the two rejected words both come back as "annulla".
    QTest::addColumn<QString>("wordBack");

    QTest::newRow("image") << "disco:/dischi/2.img" << Answer::Ok << "/dischi/2.img"
                           << "disco:/dischi/2.img";
    // Everything after the colon is the path, including the blanks and something that looks like a
    // second word. Splitting the rest at blanks would break image paths that contain them.
    QTest::newRow("taken verbatim") << "disco:dischi/2 b.img casella:1" << Answer::Ok << "dischi/2 b.img casella:1"
                                    << "disco:dischi/2 b.img casella:1";
    // With nothing after the colon there is no image to put in, so the word counts as Cancel
    // rather than as OK with an empty path.
    QTest::newRow("no image") << "disco:" << Answer::Cancel << ""
                              << "annulla";
    QTest::newRow("words are lower case") << "DISCO:/x.img" << Answer::Cancel << ""
                                          << "annulla";
}

void TestFloppyPrompts::diskAnswerWords()
{
    QFETCH(QString, word);
    QFETCH(Answer, button);
    QFETCH(QString, image);
    QFETCH(QString, wordBack);

    const DialogAnswer answer = answerFromWord(word);
    QCOMPARE(answer.button, button);
    QCOMPARE(answer.diskImage, image);
    // A disk word fills only the button and the image. Text or paths left in the answer would let
    // it pass for the reply to another kind of box.
    QVERIFY(!answer.hasText);
    QVERIFY(answer.paths.isEmpty());
    QCOMPARE(wordFromAnswer(answer), wordBack);
}

void TestFloppyPrompts::scriptedDiskPrompt_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("pressedOk");
    QTest::addColumn<QString>("recorded");
    // The images handed to the inserter, in order. This is apart from the recorded answer: a
    // refused image appears here although the transcript says "chiuso".
    QTest::addColumn<QStringList>("inserted");

    QTest::newRow("disco puts the image in")
        << QStringList{"disco:2.img"} << true << "disco:2.img" << QStringList{"2.img"};
    QTest::newRow("ok keeps the disk in") << QStringList{"ok"} << true << "ok" << QStringList();
    QTest::newRow("annulla") << QStringList{"annulla"} << false << "annulla" << QStringList();
    QTest::newRow("no answer left") << QStringList() << false << "chiuso" << QStringList();
    // The unfitting answer is still used up, since the test expects none left afterwards. The box
    // then closes as if nobody had answered it.
    QTest::newRow("yes is no button of the prompt") << QStringList{"si"} << false << "chiuso" << QStringList();
    // The inserter returns false for this name, so the prompt fails although the word itself was
    // well formed.
    QTest::newRow("an image the drive does not take")
        << QStringList{"disco:rifiutata.img"} << false << "chiuso" << QStringList{"rifiutata.img"};
}

void TestFloppyPrompts::scriptedDiskPrompt()
{
    QFETCH(QStringList, answers);
    QFETCH(bool, pressedOk);
    QFETCH(QString, recorded);
    QFETCH(QStringList, inserted);

    ScriptedUiService ui(answers);
    QStringList asked;
    // Plays the drive: it notes the image it is offered and refuses a single name, so the test
    // needs no real image files.
    const UiService::DiskInserter inserter = [&](const QString& image) {
        asked << image;
        return image != QLatin1String("rifiutata.img");
    };
    QCOMPARE(ui.diskChangePrompt(caption, insertDisk2, inserter), pressedOk);
    QCOMPARE(asked, inserted);
    // One prompt takes at most one answer and shows one dialog. A refused image therefore does not
    // make the prompt ask again by itself; asking again is left to the caller.
    QCOMPARE(ui.answersLeft(), 0);
    QCOMPARE(ui.shown().size(), 1);
    const ShownDialog& shown = ui.shown().constFirst();
    QCOMPARE(shown.kind, QStringLiteral("messaggio"));
    QCOMPARE(shown.caption, caption);
    QCOMPARE(shown.text, insertDisk2);
    QCOMPARE(shown.answer, recorded);
    QCOMPARE(shown.icon, MessageIcon::None);
}

void TestFloppyPrompts::diskAnswerFitsNoOtherBox()
{
    // The first disk answer is spent on a yes/no box that cannot use it, the second on a real disk
    // prompt. Only "3.img" may reach the inserter, which shows that the first was dropped and not
    // saved for later.
    ScriptedUiService ui(QStringList{"disco:2.img", "disco:3.img"});
    QStringList asked;
    const UiService::DiskInserter inserter = [&](const QString& image) {
        asked << image;
        return true;
    };
    QCOMPARE(ui.messageBox(MessageIcon::Question, caption, QStringLiteral("Vuoi riprovare ?"), MessageButtons::YesNo),
             Answer::No);
    QCOMPARE(ui.shown().constLast().answer, QStringLiteral("chiuso"));
    QVERIFY(ui.diskChangePrompt(caption, insertDisk2, inserter));
    QCOMPARE(asked, QStringList{"3.img"});
}

// A run with answers from a file: disk 1 is first answered with a write-protected image, disk 2
// with one that already holds the archive, which "ok" then overwrites; reading asks for the
// disks again, answered with the images in turn.
void TestFloppyPrompts::unattendedRunSwapsDisks()
{
    FloppyImages images(m_work.filePath(QStringLiteral("run")));
    const QString protectedDisk = images.readOnly(QStringLiteral("protetto.img"));
    const QString disk1 = images.blank(QStringLiteral("1.img"));
    const QString disk2 = images.blank(QStringLiteral("2.img"));
    FloppyImages::put(disk2, "vecchio", QStringLiteral("pacco.zip"));
    const QByteArray protectedBefore = FloppyImages::contents(protectedDisk);

    const QString answers = m_work.filePath(QStringLiteral("run/risposte.txt"));
    const QString transcript = m_work.filePath(QStringLiteral("run/trascrizione.txt"));
    // The answers are taken strictly in order: the protected image for disk 1, disk 1 after the
    // protection message, disk 2, "ok" to overwrite, then for reading "ok" to keep disk 2 in, disk
    // 1 and disk 2. One prompt more or less shifts all that follow.
    QVERIFY(writeLines(answers, {"disco:" + protectedDisk, "disco:" + disk1, "disco:" + disk2, "ok", "ok",
                                 "disco:" + disk1, "disco:" + disk2}));
    // The variables are needed only while fromEnvironment builds the service. They belong to the
    // whole process, so they are cleared straight afterwards.
    qputenv(UnattendedUiService::answersVariable, QFile::encodeName(answers));
    qputenv(UnattendedUiService::transcriptVariable, QFile::encodeName(transcript));
    std::unique_ptr<UnattendedUiService> ui(UnattendedUiService::fromEnvironment());
    qunsetenv(UnattendedUiService::answersVariable);
    qunsetenv(UnattendedUiService::transcriptVariable);
    QVERIFY(ui);
    // Only a raw pointer is handed over and ui keeps the ownership, so the current service is
    // reset to nullptr further down, before ui is destroyed.
    UiService::setCurrent(ui.get());

    // The two different fills make a lost or swapped volume visible: with 1,800,000 stored bytes,
    // volume 2 holds nothing but 'b'.
    const QByteArray data = QByteArray(1200 * 1000, 'a') + QByteArray(600 * 1000, 'b');
    std::string written;
    {
        // Stored, so that 1.8 MB needs two disks.
        auto provider = std::make_shared<FloppyVolumeProvider>(FloppyDrive::current(), "A:\\pacco.zip");
        std::unique_ptr<zip::Archive> zip = ConLeDomande();
        zip->setVolumeProvider(provider);
        zip->open("A:\\pacco.zip", zip::OpenMode::createSpanned, 0);
        zip::EntryInfo header;
        header.name = "dati.bin";
        QVERIFY(zip->openNewEntry(header, 0));
        QVERIFY(zip->writeNewEntry(data.constData(), size_t(data.size())));
        QVERIFY(zip->closeNewEntry());
        zip->close();
    }
    // Nothing takes the last disk out after close, which is why the first prompt for reading can
    // be answered with a plain "ok".
    QCOMPARE(FloppyDrive::current().image(), disk2);
    QCOMPARE(QFileInfo(FloppyDrive::current().configuration()).absolutePath(), PrivateRuntime::basePath());
    QCOMPARE(FloppyImages::contents(protectedDisk), protectedBefore);
    QCOMPARE(FloppyImages::label(disk1), QStringLiteral("PKBACK# 001"));
    QCOMPARE(FloppyImages::label(disk2), QStringLiteral("PKBACK# 002"));

    QByteArray read;
    {
        auto provider = std::make_shared<FloppyVolumeProvider>(FloppyDrive::current(), "A:\\pacco.zip");
        // Gives the path of a local file with the volume of the disk now in the drive, or an empty
        // string on failure. The archive is opened on that path, not on A:.
        const QString local = provider->fetchCurrent();
        QVERIFY(!local.isEmpty());
        std::unique_ptr<zip::Archive> zip = ConLeDomande();
        zip->setVolumeProvider(provider);
        zip->open(QFile::encodeName(local).toStdString(), zip::OpenMode::readOnly);
        QCOMPARE(zip->multiDiskMode(), zip::MultiDisk::spanned);
        // The sink may be called many times for one entry, so the pieces are appended in the order
        // they come.
        zip->extractToSink(
            0, [&](const uint8_t* p, size_t n) { read.append(reinterpret_cast<const char*>(p), qsizetype(n)); });
    }
    UiService::setCurrent(nullptr);
    QCOMPARE(read, data);
    QCOMPARE(ui->answersLeft(), 0);

    const QString insert1 = QStringLiteral("Per favore inserire il disco numero 1");
    // The transcript keeps one dialog a line, so the line break inside the message is expected as
    // a backslash and an n, two characters.
    const QString protectedText =
        QStringLiteral("Impossibile scrivere sul floppy.\\nIl disco è probabilmente protetto da scrittura o rovinato.");
    const QString exists = QStringLiteral("Il file esiste già sul dischetto.");
    const auto line = [](const QString& text, const QString& answer) {
        return QStringLiteral("messaggio\tKerbo\t%1\t%2").arg(text, answer);
    };
    const QStringList lines = readLines(transcript);
    // A mismatch ends the test here, so the indexes 0 to 6 below stay in range.
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines[0], line(insert1, "disco:" + protectedDisk));
    QCOMPARE(lines[1], line(protectedText, "disco:" + disk1));
    QCOMPARE(lines[2], line(insertDisk2, "disco:" + disk2));
    QCOMPARE(lines[3], line(exists, "ok"));
    // Reading: the last disk is in the drive already, then disk 1 and disk 2 again.
    QCOMPARE(lines[4], line(insertDisk2, "ok"));
    QCOMPARE(lines[5], line(insert1, "disco:" + disk1));
    QCOMPARE(lines[6], line(insertDisk2, "disco:" + disk2));
}

// No window is opened, so an application object without GUI is enough. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestFloppyPrompts)
#include "tst_floppy_prompts.moc"
