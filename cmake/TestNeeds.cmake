# What the tests need besides the compiler: GoogleTest with GoogleMock, the
# terminal emulator the terminal tests play the bulletins into, and faketime
# for the runs on a given date. Whatever is missing is named at once, with
# its Debian package, rather than one failure at a time.
include_guard(GLOBAL)

set(missing "")
find_package(GTest QUIET)
if(NOT GTest_FOUND OR NOT TARGET GTest::gmock)
  list(APPEND missing libgtest-dev libgmock-dev)
endif()
find_package(Vterm QUIET)
list(APPEND missing ${Vterm_DEBIAN_PACKAGES})
find_program(MDR_FAKETIME faketime)
if(NOT MDR_FAKETIME)
  list(APPEND missing faketime)
endif()
if(missing)
  list(JOIN missing " " missing)
  message(FATAL_ERROR "The tests need Debian packages that are not installed: ${missing}\n"
                      "./scripts/install-test-deps installs them, or configure without -DMDR_TESTS=ON.")
endif()
unset(missing)
