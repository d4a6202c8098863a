// Decomposing a clip of 100 frames of 640 × 480 into bitmap files, beside
// the ffmpeg program writing the same bitmaps, both decoding on one thread.
#include "Clips.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kFrames = 100;

struct Clip
{
    QTemporaryDir dir;
    // Uses dir in its initializer, so dir must stay declared above it.
    QString path = dir.filePath(QStringLiteral("clip.avi"));
    bool made = false;
};

bool runFfmpeg(const QStringList& arguments)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{QStringLiteral("-v"), QStringLiteral("error"),
                                                      QStringLiteral("-y")} + arguments);
    // Waits up to 300,000 ms, five minutes. The wait also fails if the program cannot be started,
    // and the exit code means something only after a normal exit.
    return ffmpeg.waitForFinished(300000) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
}

const Clip& clip()
{
    // Made once, on the first call, outside the timed loops. A failure is kept as well, so both
    // benchmarks then skip instead of trying again.
    static const std::unique_ptr<Clip> c = [] {
        auto made = std::make_unique<Clip>();
        // The picture comes from ffmpeg's own test source, so no input file is needed. At 25
        // frames a second, 100 frames make 4 seconds.
        made->made = runFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                QStringLiteral("testsrc=size=640x480:rate=25"), QStringLiteral("-frames:v"),
                                QString::number(kFrames), QStringLiteral("-c:v"), QStringLiteral("mpeg4"),
                                QStringLiteral("-q:v"), QStringLiteral("3"), QStringLiteral("-an"), made->path});
        return made;
    }();
    return *c;
}

void BM_DecomposeClip(benchmark::State& state)
{
    if (!clip().made) {
        state.SkipWithError("ffmpeg could not make the clip");
        return;
    }
    for (auto _ : state) {
        // A new folder each pass, so no bitmap overwrites an earlier one. Making and removing it
        // is part of the time on both sides.
        QTemporaryDir out;
        const Clips::Outcome outcome = Clips::WriteAllFrames(clip().path, out.path(), {}, 1);
        // The count is checked too: a run ending well with 99 frames would still be an error.
        if (outcome.result != Clips::res_Written || outcome.nWritten != kFrames)
            state.SkipWithError("the frames were not written");
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_DecomposeClip)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FfmpegWritesBitmaps(benchmark::State& state)
{
    if (!clip().made) {
        state.SkipWithError("ffmpeg could not make the clip");
        return;
    }
    for (auto _ : state) {
        QTemporaryDir out;
        // The thread option before -i applies to the decoder, the one after it to the encoder.
        // Numbering from 0 gives 0.bmp to 99.bmp.
        if (!runFfmpeg({QStringLiteral("-threads"), QStringLiteral("1"), QStringLiteral("-i"), clip().path,
                        QStringLiteral("-threads"), QStringLiteral("1"), QStringLiteral("-filter_threads"),
                        QStringLiteral("1"), QStringLiteral("-start_number"), QStringLiteral("0"),
                        out.filePath(QStringLiteral("%d.bmp"))}))
            state.SkipWithError("ffmpeg failed");
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
// Wall time, since ffmpeg works in a child process whose CPU time is not counted in this one.
BENCHMARK(BM_FfmpegWritesBitmaps)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
