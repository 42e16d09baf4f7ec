# SQLite for the Windows build, as the static library SQLite::SQLite3 (the name
# find_package(SQLite3) gives on Linux). Debian has no SQLite for MinGW-w64:
# scripts/sqlite3-source.sh makes the amalgamation from Debian's own source
# package into a folder of this build, once. Built without the project's
# warning flags, which are set after this file.
set(VENTRIX_SQLITE_SOURCE ${CMAKE_BINARY_DIR}/_deps/sqlite3-src CACHE PATH
    "Folder of SQLite's amalgamation (sqlite3.c, sqlite3.h) for the Windows build")
if(NOT EXISTS ${VENTRIX_SQLITE_SOURCE}/sqlite3.c)
    execute_process(
        COMMAND ${PROJECT_SOURCE_DIR}/scripts/sqlite3-source.sh ${VENTRIX_SQLITE_SOURCE}
        RESULT_VARIABLE sqlite_result)
    if(NOT sqlite_result EQUAL 0)
        message(FATAL_ERROR "SQLite's source for the Windows build could not be made "
            "(scripts/sqlite3-source.sh ${VENTRIX_SQLITE_SOURCE})")
    endif()
endif()

enable_language(C)
add_library(ventrix_sqlite3 STATIC ${VENTRIX_SQLITE_SOURCE}/sqlite3.c)
target_include_directories(ventrix_sqlite3 SYSTEM PUBLIC ${VENTRIX_SQLITE_SOURCE})
# Configured as Debian configures its library where that changes what SQL does
# or how safe a book is (serialized threading, deleted content overwritten,
# URI file names, the same schema retries), so that a book behaves alike on
# both systems; extensions are never loaded from files.
target_compile_definitions(ventrix_sqlite3 PRIVATE
    SQLITE_THREADSAFE=1
    SQLITE_SECURE_DELETE
    SQLITE_USE_URI=1
    SQLITE_MAX_SCHEMA_RETRY=25
    SQLITE_LIKE_DOESNT_MATCH_BLOBS
    SQLITE_OMIT_LOAD_EXTENSION)
add_library(SQLite::SQLite3 ALIAS ventrix_sqlite3)
