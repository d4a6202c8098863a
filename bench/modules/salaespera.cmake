# One tick of the waiting room over a clinic of 100,000 clients and 200
# turns of the day, beside its bare queue query read through CAdo in the
# same run (--server: on the test cluster).
orvela_add_bench(bench_modules_salaespera SOURCES SalaEsperaBench.cpp
    LIBS OvSalaEspera OvDbTool Qt6::Widgets SQLite::SQLite3 PostgreSQL::PostgreSQL)
if(ORVELA_BUILD_TESTS)
    add_test(NAME bench_modules_salaespera_ends_cleanly
        COMMAND bench_modules_salaespera --benchmark_filter=BM_BareQueueQuery --benchmark_min_time=0.01)
    set_tests_properties(bench_modules_salaespera_ends_cleanly PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endif()
