// The clip player on a real display (run under xvfb-run): a clip made by
// ffmpeg plays and its position advances.
#include "ClipPlayer.h"
#include "TestClip.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMediaPlayer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVideoSink>

#include <gtest/gtest.h>

namespace {

// Waits by polling in 20 ms slices, and qWait runs the event loop in each one, so the player's
// signals can arrive meanwhile. The last call of done() counts a result that came just as the time
// ran out.
bool waitFor(const std::function<bool()>& done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(20);
    return done();
}

TEST(ClipPlayer, TheClipPlaysAndItsPositionAdvances)
{
    // Declared before the player, so it is destroyed after it and the clip's folder outlasts its
    // use.
    QTemporaryDir dir;
    const QString clip = dir.filePath(QStringLiteral("clip.avi"));
    QString log;
    // 125 frames at 25 a second last 5 s, the 5000 ms expected below.
    ASSERT_TRUE(TestClip::Make(clip, 125, 320, 240, &log)) << log.toStdString();

    ClipPlayer player;
    player.resize(400, 320);
    player.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&player));
    // Both spies are attached before Open, so no early signal is missed.
    QSignalSpy playing(&player, &ClipPlayer::evtPlaying);
    QSignalSpy frames(player.Player()->videoSink(), &QVideoSink::videoFrameChanged);
    player.Open(clip);
    ASSERT_TRUE(waitFor([&] { return playing.count() > 0; }, 15000))
        << player.Player()->errorString().toStdString();
    ASSERT_TRUE(waitFor([&] { return player.Duration() > 0; }, 10000));
    EXPECT_NEAR(double(player.Duration()), 5000.0, 200.0);
    // Progress is measured from here, not from zero, since playback is already running.
    const qint64 first = player.Position();
    ASSERT_TRUE(waitFor([&] { return player.Position() > first + 500; }, 10000))
        << "position stayed at " << player.Position() << ": " << player.Player()->errorString().toStdString();
    EXPECT_EQ(player.Player()->error(), QMediaPlayer::NoError);
    EXPECT_GT(frames.count(), 5) << "frames reached the picture";

    player.Release();
    EXPECT_EQ(player.Player()->playbackState(), QMediaPlayer::StoppedState);
}

} // namespace

// The player needs a real display: this test runs under xvfb-run.
int main(int argc, char** argv)
{
    // Must precede QApplication, which picks its platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
