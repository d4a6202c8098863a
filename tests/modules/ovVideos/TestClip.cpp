/*
 * Runs the ffmpeg program to write a short test clip and reports success together with its output.
 * MakeInFolder wraps Make with a temporary folder that lives as long as the returned object.
 */
#include "TestClip.h"

#include <QProcess>

namespace TestClip {

bool Make(const QString& path, int frames, int width, int height, QString* log)
{
    QProcess ffmpeg;
    // ffmpeg writes its errors to standard error, and merging lets one readAll collect them.
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                  QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("testsrc=size=%1x%2:rate=25").arg(width).arg(height), QStringLiteral("-frames:v"),
                  QString::number(frames), QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-q:v"),
                  QStringLiteral("3"), QStringLiteral("-an"), path});
    // A program that cannot start, a run over two minutes, a crash and a nonzero exit code each
    // give false.
    const bool ok = ffmpeg.waitForFinished(120000) && ffmpeg.exitStatus() == QProcess::NormalExit
                    && ffmpeg.exitCode() == 0;
    if (log)
        *log = QString::fromLocal8Bit(ffmpeg.readAll());
    return ok;
}

std::unique_ptr<Made> MakeInFolder(int frames, int width, int height)
{
    auto clip = std::make_unique<Made>();
    clip->path = clip->dir.filePath(QStringLiteral("clip.avi"));
    clip->made = Make(clip->path, frames, width, height, &clip->log);
    return clip;
}

} // namespace TestClip
