# The book's server libraries for the Windows build, under the names the Linux
# build gives Debian's packages: ventrix_httplib (cpp-httplib) and ventrix_json
# (nlohmann-json). Debian has neither for MinGW-w64: scripts/debian-source.sh
# unpacks Debian's own source packages into folders of this build, once, and
# cpp-httplib is compiled as Debian compiles it, split into httplib.h and
# httplib.cc by its own split.py, but with select() where Debian has poll():
# its header undefines the WSAPoll name it gives poll() before the split
# httplib.cc's code, and Windows' select() takes sockets by handle, not by a
# bit per number. Built without the project's warning flags, which are set
# after this file.
set(VENTRIX_HTTPLIB_SOURCE ${CMAKE_BINARY_DIR}/_deps/cpp-httplib-src CACHE PATH
    "Folder of Debian's cpp-httplib source for the Windows build")
set(VENTRIX_JSON_SOURCE ${CMAKE_BINARY_DIR}/_deps/nlohmann-json-src CACHE PATH
    "Folder of Debian's nlohmann-json3 source for the Windows build")

function(ventrix_debian_source package dir)
    if(EXISTS ${dir}/source)
        return()
    endif()
    execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/debian-source.sh ${package} ${dir}
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Debian's ${package} source for the Windows build could not be "
            "unpacked (scripts/debian-source.sh ${package} ${dir})")
    endif()
endfunction()

ventrix_debian_source(cpp-httplib ${VENTRIX_HTTPLIB_SOURCE})
ventrix_debian_source(nlohmann-json3 ${VENTRIX_JSON_SOURCE})

set(httplib_split ${VENTRIX_HTTPLIB_SOURCE}/split)
if(NOT EXISTS ${httplib_split}/httplib.cc)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    execute_process(
        COMMAND ${Python3_EXECUTABLE} ${VENTRIX_HTTPLIB_SOURCE}/source/split.py --out ${httplib_split}.part
        WORKING_DIRECTORY ${VENTRIX_HTTPLIB_SOURCE}/source
        RESULT_VARIABLE split_result)
    if(NOT split_result EQUAL 0)
        message(FATAL_ERROR "cpp-httplib's split.py failed in ${VENTRIX_HTTPLIB_SOURCE}/source")
    endif()
    file(RENAME ${httplib_split}.part ${httplib_split})
endif()

add_library(ventrix_httplib STATIC ${httplib_split}/httplib.cc)
target_include_directories(ventrix_httplib SYSTEM PUBLIC ${httplib_split})
target_link_libraries(ventrix_httplib PUBLIC ws2_32)

add_library(ventrix_json INTERFACE)
target_include_directories(ventrix_json SYSTEM INTERFACE ${VENTRIX_JSON_SOURCE}/source/single_include)
