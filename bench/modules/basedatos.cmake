# The backup of a data folder with a large embedded database, beside
# sqlite3's .backup plus zip at the same level in the same run; with
# --server, of a database that size on the test cluster beside pg_dump -Fc
# plus zip.
orvela_add_bench(bench_modules_basedatos SOURCES BaseDatosBench.cpp
    LIBS OvConfiguracion OvDbTool Qt6::Widgets SQLite::SQLite3 PostgreSQL::PostgreSQL)
if(ORVELA_BUILD_TESTS)
    add_test(NAME bench_modules_basedatos_ends_cleanly COMMAND bench_modules_basedatos)
    set_tests_properties(bench_modules_basedatos_ends_cleanly PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ORVELA_BACKUP_BENCH_MB=2")
    add_test(NAME bench_modules_basedatos_server_ends_cleanly COMMAND bench_modules_basedatos --server)
    set_tests_properties(bench_modules_basedatos_server_ends_cleanly PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ORVELA_BACKUP_BENCH_MB=2")
endif()
