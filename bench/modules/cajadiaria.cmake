# The cash desk over a box of 100,000 entries: the running balance beside
# the engine's own running total, and the journal's first page beside the
# same SQL read through CAdo, in the same run.
orvela_add_bench(bench_modules_cajadiaria SOURCES CajaDiariaBench.cpp
    LIBS OvCajaDiaria OvDbTool Qt6::Widgets SQLite::SQLite3)
if(ORVELA_BUILD_TESTS)
    add_test(NAME bench_modules_cajadiaria_ends_cleanly
        COMMAND bench_modules_cajadiaria --benchmark_filter=BM_CAdoJournal --benchmark_min_time=0.01)
    set_tests_properties(bench_modules_cajadiaria_ends_cleanly PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endif()
