# What `cmake --install` puts where, and the Debian package CPack makes of it.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

install(TARGETS sorvi EXPORT SorviTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development)
install(FILES include/sorvi/sorvi.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/sorvi
  COMPONENT development)
install(EXPORT SorviTargets NAMESPACE Sorvi:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Sorvi
  COMPONENT development)
configure_package_config_file(cmake/SorviConfig.cmake.in
  ${PROJECT_BINARY_DIR}/SorviConfig.cmake INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Sorvi)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/SorviConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/SorviConfig.cmake ${PROJECT_BINARY_DIR}/SorviConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Sorvi COMPONENT development)
# The prefix is found from the file's own place, so the package can be unpacked anywhere.
file(RELATIVE_PATH SORVI_PKGCONFIG_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
configure_file(cmake/sorvi.pc.in ${PROJECT_BINARY_DIR}/sorvi.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/sorvi.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
  COMPONENT development)

install(TARGETS sorvi_app RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
install(TARGETS sorvi_commands sorvi_window_commands LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/sorvi COMPONENT runtime)
install(FILES ${PROJECT_BINARY_DIR}/app/sorvi.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
  COMPONENT runtime)
install(FILES app/demo/opomin.docx app/demo/opomin.odt
  DESTINATION ${CMAKE_INSTALL_DATADIR}/sorvi/demo COMPONENT runtime)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sorvi)
set(CPACK_PACKAGE_VENDOR "Sorvi")
set(CPACK_PACKAGE_CONTACT "Sorvi developers <sorvi@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "letters, faxes and reminder letters from word-processor templates")
set(CPACK_PACKAGE_DESCRIPTION
  "Sorvi produces documents from .docx and .odt templates filled with data from the office\n\
database (SQLite or PostgreSQL) and archives them there: the sorvi program, the libsorvi\n\
library with its C interface, its pkg-config file and CMake package.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION office)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The embedded database's driver is loaded as a plugin and libzip when first needed, which
# shlibdeps cannot see. The windows' narrow face (Liberation Sans Narrow) is in fonts-liberation.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libzip4")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "libqt6sql6-psql, fonts-liberation, fonts-liberation2, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libreoffice-writer-nogui, xdg-utils")
include(CPack)
