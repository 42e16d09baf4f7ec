# The HTTP and JSON libraries from Debian's packages (libcpp-httplib-dev,
# nlohmann-json3-dev), under the names the Windows build gives the same
# libraries compiled from Debian's source packages (HttpWindows.cmake):
# ventrix_httplib for the book's server, ventrix_json for every JSON the
# book writes or reads.
find_package(PkgConfig REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
add_library(ventrix_httplib INTERFACE)
target_link_libraries(ventrix_httplib INTERFACE PkgConfig::HTTPLIB)
find_package(nlohmann_json 3 REQUIRED)
add_library(ventrix_json INTERFACE)
target_link_libraries(ventrix_json INTERFACE nlohmann_json::nlohmann_json)
