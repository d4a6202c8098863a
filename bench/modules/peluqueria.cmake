# The grooming sessions list over 100,000 sessions of 5,000 pets: the grid
# after a change of pet, beside the same statement through CAdo::GetRs.
orvela_add_bench(bench_modules_peluqueria SOURCES PeluqueriaBench.cpp
    LIBS OvPeluqueria OvDbTool Qt6::Widgets SQLite::SQLite3)
if(ORVELA_BUILD_TESTS)
    add_test(NAME bench_modules_peluqueria_ends_cleanly
        COMMAND bench_modules_peluqueria --benchmark_min_time=0.01)
    set_tests_properties(bench_modules_peluqueria_ends_cleanly PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;ORVELA_PELUQUERIA_BENCH_PETS=200;ORVELA_PELUQUERIA_BENCH_SESSIONS=2000")
endif()
