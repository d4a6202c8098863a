#pragma once

#include <QString>
#include <QVector>

#include <functional>

// The clips of the videos folder and the frames written from them: pure
// functions of names and numbers, and the writing of frames as bitmap files.
namespace Clips {

// A clip of the folder: the name it is listed under (the file name without
// its ".avi") and its real file name.
struct Clip
{
    QString sName;
    QString sFileName;
};

// The clips of the folder: its files ending in ".avi" in any letter case,
// by name.
QVector<Clip> ListOf(const QString& sFolder);

// Whether the text can be a clip's name: a file name alone, with no folder
// separator and no character that file names of the shared folder refuse.
bool IsClipName(const QString& sName);

// The file a clip of that name is copied to: an existing clip of the same
// name in another letter case, else the name and ".avi".
QString TargetOf(const QString& sFolder, const QString& sName);

// The frame shown at `position` of a clip `duration` long (both in
// milliseconds) whose stream holds `length` frames from `start` on: start
// plus the position's share of the length, halves to even, within the
// stream.
qint64 CapturedFrame(qint64 position, qint64 duration, qint64 start, qint64 length);

// The bitmap file of frame n in the folder: its number and ".bmp".
QString FramePath(const QString& sFolder, qint64 n);

// How writing frames ended.
enum eResult { res_Written, res_OpenFailed, res_NoDecompressor, res_NoFrames, res_WriteFailed };
struct Outcome
{
    eResult result = res_Written;
    qint64 nWritten = 0;
    QString sFailedFile; // res_WriteFailed: the file that could not be written
};

// Called after each frame with the frames done and the frames in all.
using Progress = std::function<void(qint64 nDone, qint64 nTotal)>;

// Writes every frame of the clip into the folder as a 24-bit bitmap named by
// its number; a frame that cannot be decoded is skipped, a file that cannot
// be written stops the writing. nThreads: the decoder's threads (0: its
// choice).
Outcome WriteAllFrames(const QString& sClip, const QString& sFolder, const Progress& progress = {},
                       int nThreads = 0);
// Writes the frame shown at `position` of the clip `duration` long (in
// milliseconds) into the folder.
Outcome WriteFrameAt(const QString& sClip, const QString& sFolder, qint64 position, qint64 duration);

} // namespace Clips
