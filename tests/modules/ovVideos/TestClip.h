#pragma once

#include <QString>

// Clips made for the tests by the ffmpeg program: a test pattern coded in
// an AVI file, without sound.
namespace TestClip {

// Makes the clip at `path`: `frames` frames of width × height at 25 frames a
// second. False (with ffmpeg's output in *log) when ffmpeg failed.
bool Make(const QString& path, int frames, int width, int height, QString* log = nullptr);

} // namespace TestClip
