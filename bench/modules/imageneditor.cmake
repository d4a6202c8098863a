# The image editor's blur and 45-degree rotation beside the same rules as
# plain loops over scan lines, in the same run.
orvela_add_bench(bench_modules_imageneditor SOURCES ImagenEditorBench.cpp LIBS OvImagenEditor)
if(ORVELA_BUILD_TESTS)
    add_test(NAME bench_modules_imageneditor_ends_cleanly
        COMMAND bench_modules_imageneditor --benchmark_filter=BM_BlurPlainLoop --benchmark_min_time=0.01)
endif()
