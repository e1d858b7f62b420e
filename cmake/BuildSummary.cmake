# The block at the end of configure: what this build makes and what it leaves
# out, each part left out with what would bring it (an option, or the Debian
# packages it needs). Parts are told in the order they are met.
include_guard(GLOBAL)

function(mdr_part_built part)
  set_property(GLOBAL APPEND PROPERTY MDR_BUILD_PARTS "${part}")
  set_property(GLOBAL APPEND PROPERTY MDR_BUILD_STATES "built")
endfunction()

function(mdr_part_skipped part why)
  set_property(GLOBAL APPEND PROPERTY MDR_BUILD_PARTS "${part}")
  set_property(GLOBAL APPEND PROPERTY MDR_BUILD_STATES "skipped: ${why}")
endfunction()

function(mdr_print_build_summary)
  get_property(parts GLOBAL PROPERTY MDR_BUILD_PARTS)
  get_property(states GLOBAL PROPERTY MDR_BUILD_STATES)
  string(STRIP "${PROJECT_NAME} ${PROJECT_VERSION}" title)
  message(STATUS "")
  message(STATUS "${title}, what this build makes:")
  foreach(part state IN ZIP_LISTS parts states)
    string(LENGTH "${part}" length)
    math(EXPR fill "18 - ${length}")
    string(REPEAT " " ${fill} padding)
    message(STATUS "  ${part}${padding}${state}")
  endforeach()
  message(STATUS "")
endfunction()
