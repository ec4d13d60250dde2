# Release files: `cmake --build build --target dist` (make package) puts into
# build/dist/ the Debian package cmdgen_<version>_<arch>.deb, made by CPack
# from the install rules, cmdgen-<version>-windows-x64.zip with the Windows
# program, and the browser page cmdgen-<version>-web.html. All take their
# version from the top-level project().
include_guard(GLOBAL)

set(CMDGEN_DIST_DIR ${CMAKE_BINARY_DIR}/dist)

# The package's changelog, one entry for the current release.
execute_process(COMMAND date -u -R -d "${CMDGEN_RELEASE_DATE} 00:00:00"
                OUTPUT_VARIABLE cmdgen_release_rfc2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
configure_file(${PROJECT_SOURCE_DIR}/share/debian/changelog.in debian/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.gz
  COMMAND ${CMDGEN_GZIP} -9 -n -c ${CMAKE_BINARY_DIR}/debian/changelog
          > ${CMAKE_BINARY_DIR}/debian/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog
  VERBATIM)
add_custom_target(cmdgen_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/debian/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

execute_process(COMMAND dpkg --print-architecture
                OUTPUT_VARIABLE cmdgen_deb_arch OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE cmdgen_dpkg_result)
if(NOT cmdgen_dpkg_result EQUAL 0)
  set(cmdgen_deb_arch amd64)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cmdgen)
set(CPACK_PACKAGE_VENDOR "The cmdgen developers")
set(CPACK_PACKAGE_CONTACT "${CMDGEN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "writes repetitive blocks of configuration commands from a template")
set(CPACK_PACKAGE_DESCRIPTION
    "cmdgen writes out long runs of near-identical configuration commands, such
as one VLAN per switch port, so that they need not be typed by hand. A
template holds numbered placeholders; one copy of it is written per step,
each placeholder replaced by its start number plus the step.

The package holds the desktop program cmdgen (Qt 6, Chinese captions) and
the command-line tool cmdgen-cli, which writes the same bytes for scripts.")
# The staging area stays out of dist/, which holds only the release files.
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/cpack)
set(CPACK_OUTPUT_FILE_PREFIX ${CMDGEN_DIST_DIR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME cmdgen_${PROJECT_VERSION}_${cmdgen_deb_arch}.deb)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${cmdgen_deb_arch})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from the binaries (dpkg-shlibdeps); the window's Chinese
# captions need a font with CJK glyphs, which no library pulls in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(CMDGEN_BUILD_GUI)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-wqy-microhei)
  # Without it the window runs through XWayland on a Wayland desktop.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)

set(cmdgen_dist_depends)

# The Windows download: the program and the command-line tool (linked without
# symbols), the licence and a read-me in Chinese and English, with CR LF line ends and a UTF-8 byte
# order mark so that Notepad on Chinese Windows shows them right.
if(TARGET cmdgen_win32)
  set(zip_name cmdgen-${PROJECT_VERSION}-windows-x64)
  set(zip_stage ${CMAKE_BINARY_DIR}/windows-zip)
  set(zip_file ${CMDGEN_DIST_DIR}/${zip_name}.zip)
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${zip_stage}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(${PROJECT_SOURCE_DIR}/share/windows/README.txt.in ${zip_stage}/README.txt @ONLY
                 NEWLINE_STYLE CRLF)
  add_custom_command(OUTPUT ${zip_file}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${zip_stage}/${zip_name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${zip_stage}/${zip_name} ${CMDGEN_DIST_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMDGEN_WIN32_BIN}/cmdgen.exe
            ${CMDGEN_WIN32_BIN}/cmdgen-cli.exe ${zip_stage}/LICENSE.txt ${zip_stage}/README.txt
            ${zip_stage}/${zip_name}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${zip_file}
    COMMAND ${CMAKE_COMMAND} -E chdir ${zip_stage}
            ${CMAKE_COMMAND} -E tar cf ${zip_file} --format=zip ${zip_name}
    DEPENDS cmdgen_win32 ${CMDGEN_WIN32_BIN}/cmdgen.exe ${CMDGEN_WIN32_BIN}/cmdgen-cli.exe
            ${zip_stage}/LICENSE.txt ${zip_stage}/README.txt
    COMMENT "Making ${zip_name}.zip"
    VERBATIM)
  add_custom_target(cmdgen_windows_zip ALL DEPENDS ${zip_file})
  list(APPEND cmdgen_dist_depends cmdgen_windows_zip)
else()
  message(STATUS "make package: no Windows download (the Windows program is not built)")
endif()

# The browser page, one file as it is built.
if(TARGET cmdgen_web)
  set(web_file ${CMDGEN_DIST_DIR}/cmdgen-${PROJECT_VERSION}-web.html)
  add_custom_command(OUTPUT ${web_file}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMDGEN_DIST_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMDGEN_WEB_BUILT} ${web_file}
    DEPENDS cmdgen_web ${CMDGEN_WEB_BUILT}
    COMMENT "Making cmdgen-${PROJECT_VERSION}-web.html"
    VERBATIM)
  add_custom_target(cmdgen_web_page ALL DEPENDS ${web_file})
  list(APPEND cmdgen_dist_depends cmdgen_web_page)
else()
  message(STATUS "make package: no browser page (it is not built)")
endif()

# The Debian package from what the install rules put in place.
set(cmdgen_installed cmdgen-cli cmdgen_man_pages cmdgen_changelog)
if(TARGET cmdgen)
  list(APPEND cmdgen_installed cmdgen)
endif()
add_custom_target(dist
  COMMAND ${CMAKE_CPACK_COMMAND} --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Making the release files in ${CMDGEN_DIST_DIR}"
  USES_TERMINAL
  VERBATIM)
add_dependencies(dist ${cmdgen_installed} ${cmdgen_dist_depends})
