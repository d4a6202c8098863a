# Decomposing a 100-frame 640 × 480 clip into bitmaps beside the ffmpeg
# program writing the same bitmaps, both on one thread.
orvela_add_bench(bench_modules_videos SOURCES VideosBench.cpp LIBS OvVideos)
if(ORVELA_BUILD_TESTS)
    add_test(NAME bench_modules_videos_ends_cleanly
        COMMAND bench_modules_videos --benchmark_filter=BM_DecomposeClip --benchmark_min_time=0.01)
    set_tests_properties(bench_modules_videos_ends_cleanly PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endif()
