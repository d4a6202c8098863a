# The diary's week of one employee over 100,000 appointments, the reminders
# list over 100,000 reminders and the launcher's reminder poll over them,
# each beside its bare statement in the same run, on the embedded file or,
# with --server, on the test cluster.
orvela_add_bench(bench_modules_agenda SOURCES AgendaBench.cpp
    LIBS OvDietario OvRecordatorios OvLauncher OvDbTool Qt6::Widgets SQLite::SQLite3 PostgreSQL::PostgreSQL)
if(ORVELA_BUILD_TESTS)
    add_test(NAME bench_modules_agenda_ends_cleanly
        COMMAND bench_modules_agenda --benchmark_filter=BM_CAdoReminders/0 --benchmark_min_time=0.01)
    set_tests_properties(bench_modules_agenda_ends_cleanly PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endif()
