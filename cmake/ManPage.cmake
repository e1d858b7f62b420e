# mdr_install_man_page(<page>): installs a man page under share/man/man<section>.
# Debian installs man pages compressed, so it is gzipped when gzip is there
# (-n leaves out the name and time, so that the package builds the same twice).
include_guard(GLOBAL)
include(GNUInstallDirs)
find_program(MDR_GZIP gzip)

function(mdr_install_man_page page)
  if(WIN32)
    return()  # no man there; the README and docs/ say the same
  endif()
  get_filename_component(source ${page} ABSOLUTE)
  get_filename_component(name ${page} NAME)
  string(REGEX REPLACE "^.*\\.([1-9])[a-z]*$" "\\1" section ${name})
  set(destination ${CMAKE_INSTALL_MANDIR}/man${section})
  if(NOT MDR_GZIP)
    install(FILES ${source} DESTINATION ${destination})
    return()
  endif()
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${MDR_GZIP} -9 -n -c ${source} > ${compressed}
    DEPENDS ${source} VERBATIM)
  add_custom_target(man_${name} ALL DEPENDS ${compressed})
  install(FILES ${compressed} DESTINATION ${destination})
endfunction()
