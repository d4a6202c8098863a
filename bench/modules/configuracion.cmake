# The type tables editor on 100,000 breeds with their species, beside the
# same SQL read through CAdo in the same run.
orvela_add_bench(bench_modules_configuracion SOURCES ConfiguracionBench.cpp
    LIBS OvConfiguracion OvDbTool Qt6::Widgets SQLite::SQLite3)
if(ORVELA_BUILD_TESTS)
    add_test(NAME bench_modules_configuracion_ends_cleanly
        COMMAND bench_modules_configuracion --benchmark_filter=BM_CAdoBreeds --benchmark_min_time=0.01)
    set_tests_properties(bench_modules_configuracion_ends_cleanly PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endif()
