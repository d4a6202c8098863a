#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

// Clips made for the tests by the ffmpeg program: a test pattern coded in
// an AVI file, without sound.
namespace TestClip {

// Makes the clip at `path`: `frames` frames of width × height at 25 frames a
// second. False (with ffmpeg's output in *log) when ffmpeg failed.
bool Make(const QString& path, int frames, int width, int height, QString* log = nullptr);

// A clip made in a folder of its own, gone with it; `made` false (and
// ffmpeg's output in `log`) when ffmpeg failed.
struct Made
{
    QTemporaryDir dir;
    QString path;
    QString log;
    bool made = false;
};
std::unique_ptr<Made> MakeInFolder(int frames, int width, int height);

} // namespace TestClip
