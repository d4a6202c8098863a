/*
 * Lists the clips of a folder, checks and resolves clip names, and writes frames as bitmap files
 * named by frame number. WriteAllFrames and WriteFrameAt both open the clip through openClip and
 * pass frames to writeFrame, which adds to the Outcome they return.
 */
#include "Clips.h"

#include "FrameSource.h"

#include "cDIB.h"

#include <QCollator>
#include <QDir>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Clips {

namespace {

const QString kExtension = QStringLiteral(".avi");

bool isClipFile(const QString& sFileName)
{
    // A file called just ".avi" has no name before the extension and is not a clip.
    return sFileName.size() > kExtension.size() && sFileName.endsWith(kExtension, Qt::CaseInsensitive);
}

// Opens the clip and its decoder; the outcome of a failure, else nothing.
std::optional<Outcome> openClip(FrameSource& source, const QString& sClip)
{
    if (!source.Open(sClip))
        return Outcome{res_OpenFailed, 0, QString()};
    if (!source.OpenDecompressor())
        return Outcome{res_NoDecompressor, 0, QString()};
    // Negative values count as failure, but a length of 0 passes: WriteAllFrames then writes
    // nothing.
    if (source.Start() < 0 || source.Length() < 0)
        return Outcome{res_NoFrames, 0, QString()};
    return std::nullopt;
}

// Writes frame n; false when its file could not be written. A frame that
// cannot be had is skipped.
bool writeFrame(FrameSource& source, qint64 n, const QString& sFolder, Outcome& outcome)
{
    const QByteArray packed = source.Frame(n);
    cDIB dib;
    // Skipping returns true so that the loop goes on; of 10 frames with 2 unreadable, nWritten
    // ends at 8.
    if (packed.isEmpty() || !dib.CreateFromPackedDIBPointer(packed))
        return true;
    const QString path = FramePath(sFolder, n);
    if (!dib.WriteToFile(path)) {
        outcome.result = res_WriteFailed;
        outcome.sFailedFile = path;
        return false;
    }
    ++outcome.nWritten;
    return true;
}

} // namespace

QVector<Clip> ListOf(const QString& sFolder)
{
    QVector<Clip> clips;
    const QStringList files = QDir(sFolder).entryList(QDir::Files | QDir::Readable, QDir::NoSort);
    for (const QString& file : files)
        if (isClipFile(file))
            clips.append({file.left(file.size() - kExtension.size()), file});
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Digits compare as numbers: clip2 comes before clip10.
    collator.setNumericMode(true);
    std::stable_sort(clips.begin(), clips.end(),
                     [&](const Clip& a, const Clip& b) { return collator.compare(a.sName, b.sName) < 0; });
    return clips;
}

bool IsClipName(const QString& sName)
{
    // These rules are those of Windows file names: no reserved characters, no control characters,
    // no dot or space at the end.
    if (sName.trimmed().isEmpty() || sName == QLatin1String(".") || sName == QLatin1String(".."))
        return false;
    for (const QChar c : sName)
        if (c.unicode() < 32 || QStringLiteral("\\/:*?\"<>|").contains(c))
            return false;
    return !sName.endsWith(QLatin1Char('.')) && !sName.endsWith(QLatin1Char(' '));
}

// Reuses the spelling of an existing file that differs only in case: for "Knee" with knee.AVI in
// the folder, the path is that of knee.AVI.
QString TargetOf(const QString& sFolder, const QString& sName)
{
    const QString wanted = sName + kExtension;
    for (const Clip& clip : ListOf(sFolder))
        if (clip.sFileName.compare(wanted, Qt::CaseInsensitive) == 0)
            return QDir(sFolder).filePath(clip.sFileName);
    return QDir(sFolder).filePath(wanted);
}

qint64 CapturedFrame(qint64 position, qint64 duration, qint64 start, qint64 length)
{
    if (length <= 0)
        return start;
    qint64 offset = 0;
    if (duration > 0)
        offset = qint64(std::nearbyint(double(position) * double(length) / double(duration)));
    // Position 2000 of 10000 ms in 250 frames gives offset 50. At the very end the offset would be
    // 250, one past the last frame, and is held at 249. An unknown duration gives the first frame.
    return start + std::clamp<qint64>(offset, 0, length - 1);
}

QString FramePath(const QString& sFolder, qint64 n)
{
    return QDir(sFolder).filePath(QString::number(n) + QStringLiteral(".bmp"));
}

Outcome WriteAllFrames(const QString& sClip, const QString& sFolder, const Progress& progress, int nThreads)
{
    FrameSource source(nThreads);
    if (const std::optional<Outcome> failed = openClip(source, sClip))
        return *failed;
    Outcome outcome;
    const qint64 first = source.Start();
    const qint64 total = source.Length();
    for (qint64 i = 0; i < total; ++i) {
        // Stops at the first file that cannot be written; the frames before it stay on disk and
        // stay counted.
        if (!writeFrame(source, first + i, sFolder, outcome))
            break;
        if (progress)
            progress(i + 1, total);
    }
    return outcome;
}

Outcome WriteFrameAt(const QString& sClip, const QString& sFolder, qint64 position, qint64 duration)
{
    FrameSource source(0);
    if (const std::optional<Outcome> failed = openClip(source, sClip))
        return *failed;
    Outcome outcome;
    // The returned flag is not needed here, since a failed write is already noted in outcome.
    writeFrame(source, CapturedFrame(position, duration, source.Start(), source.Length()), sFolder, outcome);
    return outcome;
}

} // namespace Clips
