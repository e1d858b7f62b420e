# What `cmake --install` puts where, and the package that `cpack` builds from
# it: a .deb on Linux, a .zip for Windows.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/ManPage.cmake)

install(TARGETS mdr mdrcheck RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
mdr_install_man_page(${PROJECT_SOURCE_DIR}/docs/mdr.1)
mdr_install_man_page(${PROJECT_SOURCE_DIR}/docs/mdrcheck.1)
if(TARGET mdrview)
  install(TARGETS mdrview RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  mdr_install_man_page(${PROJECT_SOURCE_DIR}/docs/mdrview.1)
endif()
# The documents keep the places they have in the source tree (the README on
# top, docs/ and examples/ beside it), so every path that one names holds.
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
file(GLOB MDR_DOCUMENTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
install(FILES ${MDR_DOCUMENTS} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
# The example board, to copy and start from; its bulletins are not shipped.
install(FILES examples/mdr-201.cnf examples/node1.log examples/node2.log examples/node3.log
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

set(CPACK_PACKAGE_NAME mdr)
set(CPACK_PACKAGE_VENDOR "mdr developers")
set(CPACK_PACKAGE_CONTACT "mdr developers <dev@mdr.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "today's callers bulletin for a dial-up bulletin board")
set(CPACK_PACKAGE_DESCRIPTION
    "mdr reads the system logs of a dial-up bulletin board, one per node, and
writes the bulletin of today's callers that the board shows to its callers: a
framed table of today's calls, or of the last few, with who called on which
node, when, for how long, at which speed, what they sent and fetched, and how
the call ended. It writes the bulletin both as an ANSI file with colour and as
a plain code page 437 file, cut into pages that fit the callers' screens.

Everything about the table is set in one configuration file. The SysOp runs
it from the board's logoff event or from cron; it never writes the logs, and
it replaces a bulletin only when the run has succeeded.

mdrcheck reads what mdr would read, writes nothing, and tells the SysOp what
mdr will do with the board and why: the errors it would stop on, with file,
line and key, and what in the configuration and the logs is not read as it
looks.")
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION comm)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
  # dpkg-shlibdeps names the libraries that the programs link, mdrview's too;
  # without it, the ones that mdr alone needs.
  find_program(MDR_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(MDR_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6")
  endif()
endif()

include(CPack)
