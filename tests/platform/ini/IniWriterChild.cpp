// A second program writing the same ini file, for the tests of writers in
// several processes:
//
//   keys <path> <prefix> <count>
//       writes the keys <prefix>0 .. <prefix><count-1> of section [Keys],
//       each with its own name as value; ends with 1 when a write failed,
//       after printing why on its error output.
//   loop <path> <prefix>
//       writes key after key until it is killed; says "writing" on its
//       output once the first write is done.
#include "IniFile.h"

#include <QString>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[2]);
    const QString prefix = QString::fromLocal8Bit(argv[3]);
    if (std::strcmp(argv[1], "keys") == 0 && argc == 5) {
        const int count = std::atoi(argv[4]);
        int failures = 0;
        for (int k = 0; k < count; ++k) {
            const QString key = prefix + QString::number(k);
            if (!IniFile::writeString(path, QStringLiteral("Keys"), key, key)) {
                ++failures;
                std::fputs(IniFile::lastError().toLocal8Bit().constData(), stderr);
                std::fputs("\n", stderr);
            }
        }
        return failures == 0 ? 0 : 1;
    }
    if (std::strcmp(argv[1], "loop") == 0) {
        // A long value makes each write take long enough to be cut.
        const QString filler(4000, QLatin1Char('x'));
        for (qint64 k = 0;; ++k) {
            IniFile::writeString(path, QStringLiteral("Loop"), prefix + QString::number(k % 50), filler);
            if (k == 0) {
                std::fputs("writing\n", stdout);
                std::fflush(stdout);
            }
        }
    }
    return 2;
}
