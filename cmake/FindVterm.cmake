# libvterm, the terminal emulator that mdrview and the terminal tests play
# bulletins into, found through pkg-config. Gives the imported target
# PkgConfig::Vterm, and in Vterm_DEBIAN_PACKAGES the Debian packages that
# would bring what is missing (pkg-config, libvterm-dev), empty when found.
find_package(PkgConfig QUIET)
set(Vterm_DEBIAN_PACKAGES "")
if(PkgConfig_FOUND)
  pkg_check_modules(Vterm QUIET IMPORTED_TARGET vterm)
else()
  list(APPEND Vterm_DEBIAN_PACKAGES pkg-config)
endif()
if(NOT Vterm_FOUND)
  list(APPEND Vterm_DEBIAN_PACKAGES libvterm-dev)
endif()
