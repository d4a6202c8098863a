#pragma once

#include "G.h"
#include "SchemaDefinition.h"

#include "AdoRecordset.h"
#include "CAdo.h"
#include "Q4Controls/CEntry.h"

#include <QApplication>
#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <functional>
#include <memory>

// What the module benchmarks share: a clinic's embedded database with the
// whole schema on G's data object, the session of user Admin over the
// benchmark's root folder, the bare read their screens are measured against,
// and their main.
namespace BenchClinic {

// Every table of the schema on ado (the connection makes the translation
// table itself).
inline void CreateSchema(CAdo& ado)
{
    for (const QString& sql : SchemaDefinition::load().createStatements())
        if (!sql.startsWith(QLatin1String("CREATE TABLE Translator ")))
            ado.Execute(sql);
}

// A new embedded database at `file` with every table of the schema, opened
// in Spanish on G's data object (the connection makes the translation
// table itself).
inline CAdo& CreateEmbedded(const QString& file)
{
    CAdo& ado = G::Ado();
    ado.setLang(QStringLiteral("es"));
    sqlite3* empty = nullptr;
    sqlite3_open(file.toUtf8().constData(), &empty);
    sqlite3_close(empty);
    ado.Setup(0, file);
    CreateSchema(ado);
    return ado;
}

// A screen's widget by the object name of its form file; found before the
// timing starts, so that the search is not measured.
template <typename T>
T* Widget(const QObject* screen, const char* name)
{
    return screen->findChild<T*>(QString::fromLatin1(name));
}

// Admin (user 1) signed in with the ini file of `dir`, and the frame's
// controls set up on G's data object.
inline void StartSession(const QTemporaryDir& dir)
{
    G::gsIniPath = dir.filePath(QStringLiteral("Orvela.ini"));
    G::gsUser = QStringLiteral("Admin");
    G::gnIdUsuario = 1;
    G::ControlsEntry().Setup(QCoreApplication::instance(), nullptr, &G::Forms(), G::gsIniPath, &G::Ado());
}

// The bare side of a screen's benchmark: sql read whole through CAdo::GetRs.
inline void ReadWhole(const QString& sql)
{
    auto rs = std::make_shared<AdoRecordset>();
    G::Ado().GetRs(sql, rs);
    benchmark::DoNotOptimize(rs->RecordCount());
}

// The main of a module benchmark: its benchmarks run on the offscreen
// platform, then `release` lets the benchmark's clinic go while the
// application still stands.
inline int RunBenchmarks(int argc, char** argv, const std::function<void()>& release)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    release();
    return 0;
}

} // namespace BenchClinic
