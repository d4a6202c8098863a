// The editor's blur and rotation on a large picture, each beside the same
// rule written as a plain loop over scan lines into a second image, in the
// same run.
#include "PixelSurface.h"
#include "mdlEffect.h"
#include "mdlFilter.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Makes a repeatable test picture by arithmetic, so the compared benchmarks start from the same
// pixels. Each channel wraps at 256: at x = 40, y = 10 red is 290 & 255 = 34, green 70 and blue
// 400 & 255 = 144. Format_RGB32 holds one QRgb per pixel, which the cast of the scan line depends
// on.
QImage photo(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = qRgb((x * 7 + y) & 0xFF, (x + y * 3) & 0xFF, (x * y) & 0xFF);
    }
    return image;
}

void BM_BlurFilter(benchmark::State& state)
{
    QImage image = photo(3000, 2000);
    mdlFilter filters;
    for (auto _ : state) {
        // The same image is handed in each time, with no fresh copy between iterations, so no
        // copying is added to the measured time.
        filters.ApplyFilter(mdlFilter::flt_Blur, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_BlurFilter)->Unit(benchmark::kMillisecond);

// The 3 x 3 sum divided by 10 per channel, rounded half to even.
void BM_BlurPlainLoop(benchmark::State& state)
{
    const QImage source = photo(3000, 2000);
    QImage target = source;
    // Assigning a QImage only shares its pixels. Detaching here makes the real copy before the
    // clock starts; otherwise the first scanLine call would make it inside the loop.
    target.detach();
    for (auto _ : state) {
        // The outermost rows and columns are left out because they lack neighbours on one side; in
        // target they keep the pixels copied from source.
        for (int y = 1; y < source.height() - 1; ++y) {
            const auto* above = reinterpret_cast<const QRgb*>(source.constScanLine(y - 1));
            const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            const auto* below = reinterpret_cast<const QRgb*>(source.constScanLine(y + 1));
            auto* out = reinterpret_cast<QRgb*>(target.scanLine(y));
            for (int x = 1; x < source.width() - 1; ++x) {
                int r = 0, g = 0, b = 0;
                for (const QRgb* line : {above, row, below}) {
                    for (int k = -1; k <= 1; ++k) {
                        r += qRed(line[x + k]);
                        g += qGreen(line[x + k]);
                        b += qBlue(line[x + k]);
                    }
                }
                // Nine pixels divided by 10 darken the picture a little: nine times 100 gives 90.
                // Halves go to the even number under the default rounding mode, so a sum of 225
                // gives 22 and 235 gives 24.
                out[x] = qRgb(qMin(255, int(std::nearbyint(r / 10.0))), qMin(255, int(std::nearbyint(g / 10.0))),
                              qMin(255, int(std::nearbyint(b / 10.0))));
            }
        }
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_BlurPlainLoop)->Unit(benchmark::kMillisecond);

void BM_Rotate45(benchmark::State& state)
{
    const QImage source = photo(1500, 1000);
    mdlEffect effects;
    for (auto _ : state) {
        QImage target(source.size(), QImage::Format_RGB32);
        target.fill(Qt::white);
        // Declared inside the loop, so each rotation starts from 45 whatever the call does with
        // the variable.
        float angle = 45.0f;
        effects.ImageRotate(source, target, angle, true);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_Rotate45)->Unit(benchmark::kMillisecond);

// The same inverse mapping by quadrants, point by point over scan lines.
void BM_RotatePlainLoop(benchmark::State& state)
{
    const QImage source = photo(1500, 1000);
    const int w = source.width(), h = source.height();
    for (auto _ : state) {
        QImage target(source.size(), QImage::Format_RGB32);
        target.fill(Qt::white);
        // 315 degrees is 45 turned the other way: each target point looks up the source point it
        // comes from, which leaves no holes in the result.
        const float a = float(315.0 * 3.14159265358979 / 180.0);
        const int sx = int(std::nearbyint(w / 2.0)), sy = int(std::nearbyint(h / 2.0));
        // Half the longer side, 750 here, so the loops reach every column. On the shorter side
        // they run past the picture, and read and write drop those points.
        const int last = int(std::nearbyint(qMax(w, h) / 2.0));
        // The wider return type leaves room for -1 as "outside the source", which no 32-bit colour
        // can equal. write skips that value, so such target points stay white.
        const auto read = [&](int x, int y) -> qint64 {
            if (x < 0 || y < 0 || x >= w || y >= h)
                return -1;
            return reinterpret_cast<const QRgb*>(source.constScanLine(y))[x];
        };
        const auto write = [&](int x, int y, qint64 c) {
            if (c >= 0 && x >= 0 && y >= 0 && x < w && y < h)
                reinterpret_cast<QRgb*>(target.scanLine(y))[x] = QRgb(c);
        };
        for (int i = 0; i <= last; ++i) {
            for (int d = 0; d <= last; ++d) {
                // The angle of the point (i, d) from the centre; i = 0 is handled apart, as a
                // right angle, to avoid dividing by zero.
                const float theta = i > 0 ? float(std::atan(double(d) / i)) : float(3.14159265358979 / 2.0);
                // The distance is rounded to a whole number before it is used: i = 3, d = 4 gives
                // 5, and i = 1, d = 1 gives 1.
                const int r = int(std::nearbyint(std::sqrt(double(d) * d + double(i) * i)));
                const int ox = int(std::nearbyint(r * std::cos(double(theta + a))));
                const int oy = int(std::nearbyint(r * std::sin(double(theta + a))));
                // Quarter turns of one offset give the other three, (ox, oy) becoming (oy, -ox)
                // and so on, so one sine and cosine serve four points. The writes below turn (i,
                // d) in the same way and must stay paired with these reads.
                const qint64 c1 = read(sx + ox, sy + oy), c2 = read(sx - ox, sy - oy);
                const qint64 c3 = read(sx + oy, sy - ox), c4 = read(sx - oy, sy + ox);
                write(sx + i, sy + d, c1);
                write(sx - i, sy - d, c2);
                write(sx + d, sy - i, c3);
                write(sx - d, sy + i, c4);
            }
        }
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_RotatePlainLoop)->Unit(benchmark::kMillisecond);

} // namespace

// Supplies main. No application object is made here, as working on QImage pixels does not need
// one.
BENCHMARK_MAIN();
