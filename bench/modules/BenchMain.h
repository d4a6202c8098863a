#pragma once

#include "BenchServer.h"

#include "G.h"

#include "AdoConnection.h"
#include "CAdo.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

// The main of a module benchmark that runs on the embedded file, or with
// --server on a database of its own in the test cluster: "--server" taken
// out of the arguments (useServer called for it), the benchmarks run by
// BenchClinic::RunBenchmarks, then `release` lets the benchmark's clinic go
// and the run's server database is dropped.
inline int RunModuleBenchmarks(int argc, char** argv, const std::function<void()>& useServer,
                               const std::function<void()>& release)
{
    bool onServer = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--server") == 0)
            onServer = true;
        else
            args.push_back(argv[i]);
    }
    if (onServer && server().port.isEmpty()) {
        std::fprintf(stderr, "ORVELA_TEST_PG_PORT is not set: start the test cluster first (scripts/pg-cluster.sh)\n");
        return 1;
    }
    if (onServer)
        useServer();
    const int count = int(args.size());
    args.push_back(nullptr);
    return BenchClinic::RunBenchmarks(count, args.data(), [&] {
        release();
        if (onServer) {
            if (AdoConnection* connection = G::Ado().GetConnection())
                connection->Close();
            server().admin(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(server().database));
        }
    });
}
