// The clips and their frames: names and numbers as pure functions, and the
// frames of a clip made by ffmpeg at test time read and written as bitmaps.
#include "Clips.h"
#include "FrameSource.h"
#include "TestClip.h"

#include "cDIB.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The ASSERT leaves only this helper; the calling test goes on after the failure is recorded.
void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(Clips, TheFolderListsItsAviFilesInAnyCaseByName)
{
    QTemporaryDir dir;
    // Three names must be listed. "notas.avi.txt" ends in another extension, ".avi" has nothing
    // before the dot and "avi" has no dot at all.
    for (const char* name : {"Parto.avi", "cirugia.AVI", "Clip.mpg", "notas.avi.txt", "Bano.Avi", ".avi", "avi"})
        touch(dir.filePath(QString::fromLatin1(name)));
    // A folder whose name ends in .avi must not be taken for a clip.
    QDir(dir.path()).mkdir(QStringLiteral("carpeta.avi"));
    QStringList names, files;
    for (const Clips::Clip& clip : Clips::ListOf(dir.path())) {
        names << clip.sName;
        files << clip.sFileName;
    }
    // The order ignores case: sorting by character code would put "Parto" before "cirugia".
    EXPECT_EQ(names, (QStringList{QStringLiteral("Bano"), QStringLiteral("cirugia"), QStringLiteral("Parto")}));
    EXPECT_EQ(files, (QStringList{QStringLiteral("Bano.Avi"), QStringLiteral("cirugia.AVI"), QStringLiteral("Parto.avi")}));

    // An existing clip is found whatever the case and keeps the spelling it has on disk; a new
    // name gets ".avi" added.
    EXPECT_EQ(Clips::TargetOf(dir.path(), QStringLiteral("CIRUGIA")), dir.filePath(QStringLiteral("cirugia.AVI")));
    EXPECT_EQ(Clips::TargetOf(dir.path(), QStringLiteral("Nuevo")), dir.filePath(QStringLiteral("Nuevo.avi")));
}

TEST(Clips, AClipsNameIsAFileNameAlone)
{
    // Blanks, hyphens and accents inside a name pass. Refused are the empty or all-blank name,
    // path separators, the characters Windows forbids in file names, control characters and a
    // final dot.
    const std::pair<const char*, bool> cases[] = {
        {"NewVideo", true}, {"Parto 2024-03-15", true}, {"Cirugía de Toby", true}, {"", false},      {"   ", false},
        {"a/b", false},     {"..", false},               {"a\\b", false},         {"a:b", false},   {"que?", false},
        {"a*", false},      {"x|y", false},              {"\"x\"", false},       {"fin.", false},  {"tab\tx", false},
    };
    for (const auto& [name, ok] : cases)
        EXPECT_EQ(Clips::IsClipName(QString::fromUtf8(name)), ok) << name;
}

TEST(Clips, TheCapturedFrameIsStartPlusThePositionsShareWithinTheStream)
{
    struct Case
    {
        qint64 position, duration, start, length, frame;
    };
    // The share is position × length / duration, rounded, added to the start and held between the
    // first and last frame: 5000 × 100 / 4000 is 125, which becomes 99. The 2.5 and 3.5 rows
    // belong together: rounding halves up would fail the first, cutting off the fraction would
    // fail the second. Without a duration or frames the answer is the start.
    const Case cases[] = {
        {2000, 4000, 0, 100, 50},   // half-way
        {0, 4000, 0, 100, 0},       // the first
        {4000, 4000, 0, 100, 99},   // the end shows the last frame, not one past it
        {5000, 4000, 0, 100, 99},   // a position past the end
        {2000, 4000, 10, 100, 60},  // a stream that starts at frame 10
        {100, 4000, 0, 100, 2},     // 2.5 rounds to even
        {140, 4000, 0, 100, 4},     // 3.5 rounds to even
        {-50, 4000, 0, 100, 0},     // before the start
        {1000, 0, 5, 100, 5},       // no duration known
        {1000, 4000, 5, 0, 5},      // no frames
    };
    for (const Case& c : cases)
        EXPECT_EQ(Clips::CapturedFrame(c.position, c.duration, c.start, c.length), c.frame)
            << c.position << "/" << c.duration << " from " << c.start;
    EXPECT_EQ(Clips::FramePath(QStringLiteral("/tmp/f"), 42), QStringLiteral("/tmp/f/42.bmp"));
}

// A clip of 100 frames of 160 × 120, made once for the tests below.
class ClipFrames : public ::testing::Test
{
protected:
    // Making the clip is costly, so the tests of this suite share one and must not change it.
    static void SetUpTestSuite() { s_made = TestClip::MakeInFolder(100, 160, 120); }
    static void TearDownTestSuite() { s_made.reset(); }
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, and the log tells why the
        // clip could not be made.
        ASSERT_TRUE(s_made->made) << s_made->log.toStdString();
        s_clip = s_made->path;
    }

    // Three bytes a pixel make rows of 480 bytes, already a multiple of four, so the bitmap rows
    // need no padding: 480 × 120 = 57600.
    static constexpr qint64 kFrameBytes = 160 * 3 * 120;
    static inline std::unique_ptr<TestClip::Made> s_made;
    static inline QString s_clip;
    QTemporaryDir m_out;
};

TEST_F(ClipFrames, TheStreamSaysItsStartLengthAndSize)
{
    FrameSource source;
    ASSERT_TRUE(source.Open(s_clip));
    ASSERT_TRUE(source.OpenDecompressor());
    EXPECT_EQ(source.Start(), 0);
    EXPECT_EQ(source.Length(), 100);
    EXPECT_EQ(source.Width(), 160);
    EXPECT_EQ(source.Height(), 120);
    const QByteArray first = source.Frame(0);
    // A frame is the info header followed directly by the pixels, with no file header.
    ASSERT_EQ(first.size(), cDIB::kSizeInfoHeader + kFrameBytes);
    EXPECT_EQ(first.left(cDIB::kSizeInfoHeader), cDIB::InfoHeader(160, 120, 24, quint32(kFrameBytes)));
    EXPECT_FALSE(source.Frame(99).isEmpty());
    // Valid frames run from 0 to 99; one step outside at either end gives an empty array.
    EXPECT_TRUE(source.Frame(100).isEmpty());
    EXPECT_TRUE(source.Frame(-1).isEmpty());
}

TEST_F(ClipFrames, AFrameSoughtIsTheFrameReadInOrder)
{
    FrameSource inOrder;
    ASSERT_TRUE(inOrder.Open(s_clip) && inOrder.OpenDecompressor());
    QByteArray frames[100];
    for (int n = 0; n < 100; ++n)
        frames[n] = inOrder.Frame(n);
    // Neighbouring frames must differ, or a seek that lands one frame off would pass the
    // comparison below.
    EXPECT_NE(frames[37], frames[38]);

    FrameSource sought(1);
    ASSERT_TRUE(sought.Open(s_clip) && sought.OpenDecompressor());
    // The order jumps backwards and forwards and has one pair in sequence, 77 and 78, so the
    // result may not depend on the frame read before.
    for (int n : {99, 50, 3, 77, 78, 12})
        EXPECT_EQ(sought.Frame(n), frames[n]) << n;
}

TEST_F(ClipFrames, DecomposingWritesEveryFrameAsTheBitmapFfmpegWrites)
{
    const Clips::Outcome outcome = Clips::WriteAllFrames(s_clip, m_out.path());
    ASSERT_EQ(outcome.result, Clips::res_Written);
    EXPECT_EQ(outcome.nWritten, 100);
    const QStringList files = QDir(m_out.path()).entryList(QDir::Files);
    EXPECT_EQ(files.size(), 100);
    // A bitmap file adds 54 bytes to the pixels, 14 of file header and 40 of info header: 57654 in
    // all.
    for (int n = 0; n < 100; ++n)
        EXPECT_EQ(QFileInfo(Clips::FramePath(m_out.path(), n)).size(), 54 + kFrameBytes) << n;

    // ffmpeg's own bitmaps of the same clip show the same pictures.
    QTemporaryDir theirs;
    QProcess ffmpeg;
    // Numbering from 0 gives ffmpeg's files the same names as FramePath gives; by default its
    // first image would be 1.
    ffmpeg.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), s_clip,
                                            QStringLiteral("-start_number"), QStringLiteral("0"),
                                            theirs.filePath(QStringLiteral("%d.bmp"))});
    ASSERT_TRUE(ffmpeg.waitForFinished(120000));
    for (int n : {0, 50, 99}) {
        const QImage mine(Clips::FramePath(m_out.path(), n), "BMP");
        const QImage other(Clips::FramePath(theirs.path(), n), "BMP");
        ASSERT_EQ(mine.size(), QSize(160, 120)) << n;
        ASSERT_EQ(other.size(), mine.size()) << n;
        qint64 difference = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x) {
                const QRgb a = mine.pixel(x, y), b = other.pixel(x, y);
                difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
            }
        // This is the mean difference per colour value, over 57600 values. Up to 2 in 255 leaves
        // room for two colour conversions that round differently, while a wrong or flipped picture
        // should exceed it.
        EXPECT_LT(double(difference) / (160 * 120 * 3), 2.0) << "frame " << n;
    }
}

TEST_F(ClipFrames, TheHalfWayCaptureIsFrameFifty)
{
    // 2000 of 4000 is half of 100 frames, hence frame 50, and it must be the only file written.
    const Clips::Outcome outcome = Clips::WriteFrameAt(s_clip, m_out.path(), 2000, 4000);
    ASSERT_EQ(outcome.result, Clips::res_Written);
    EXPECT_EQ(QDir(m_out.path()).entryList(QDir::Files), QStringList{QStringLiteral("50.bmp")});

    FrameSource source;
    ASSERT_TRUE(source.Open(s_clip) && source.OpenDecompressor());
    QFile file(Clips::FramePath(m_out.path(), 50));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Skipping the 14 bytes of file header leaves the info header and pixels, exactly what Frame
    // returns.
    EXPECT_EQ(file.readAll().mid(14), source.Frame(50));

    // At the very end the last frame is written.
    QTemporaryDir end;
    // A folder of its own, since the first already holds 50.bmp and the listing must show one file
    // alone.
    ASSERT_EQ(Clips::WriteFrameAt(s_clip, end.path(), 4000, 4000).result, Clips::res_Written);
    EXPECT_EQ(QDir(end.path()).entryList(QDir::Files), QStringList{QStringLiteral("99.bmp")});
}

TEST_F(ClipFrames, AFileThatCannotBeWrittenStopsTheDecomposingAndIsNamed)
{
    // The folder is never created, so writing fails at the first frame: nothing is counted as
    // written and the outcome names the path of frame 0.
    const QString missing = m_out.filePath(QStringLiteral("no-such-folder"));
    const Clips::Outcome outcome = Clips::WriteAllFrames(s_clip, missing);
    EXPECT_EQ(outcome.result, Clips::res_WriteFailed);
    EXPECT_EQ(outcome.nWritten, 0);
    EXPECT_EQ(outcome.sFailedFile, Clips::FramePath(missing, 0));
}

TEST_F(ClipFrames, AFileThatIsNoClipCannotBeOpened)
{
    const QString fake = m_out.filePath(QStringLiteral("fake.avi"));
    QFile file(fake);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The text starts with the RIFF mark of an AVI file but has no valid content behind it, so the
    // extension and first bytes are not enough to open it.
    file.write("RIFF but nothing else");
    // Closing flushes the text to disk before the file is opened as a clip.
    file.close();
    EXPECT_EQ(Clips::WriteAllFrames(fake, m_out.path()).result, Clips::res_OpenFailed);
    EXPECT_EQ(Clips::WriteAllFrames(m_out.filePath(QStringLiteral("none.avi")), m_out.path()).result,
              Clips::res_OpenFailed);
}

} // namespace
