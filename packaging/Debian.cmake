# The Debian package that scripts/package.sh makes: CPack's DEB generator over
# the install rules, so the package holds exactly what cmake --install puts in
# place, under /usr.
set(VENTRIX_MAINTAINER "Ventrix developers <developers@ventrix.org>")

# The two documents every Debian package carries in /usr/share/doc/<package>;
# the changelog compressed without a time stamp, so the same sources give the
# same package.
set(packagingDir ${CMAKE_BINARY_DIR}/packaging)
execute_process(COMMAND date --utc --rfc-email --date "${VENTRIX_RELEASE_DATE} 12:00"
    OUTPUT_VARIABLE VENTRIX_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${packagingDir}/changelog @ONLY)
execute_process(COMMAND gzip -9 --no-name --stdout ${packagingDir}/changelog
    OUTPUT_FILE ${packagingDir}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${packagingDir}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ventrix)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ventrix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Ventrix developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "download flight tracks from a GPS position logger as KML")
# Read here rather than named as CPACK_PACKAGE_DESCRIPTION_FILE, which CPack
# escapes for XML (a quote would reach the control file as &quot;).
file(READ ${CMAKE_CURRENT_LIST_DIR}/description.txt CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_LIST_DIR}/description.txt ${CMAKE_CURRENT_LIST_DIR}/changelog.in)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VENTRIX_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
