# The kit's version is the CAN library's own: the numbers that
# TQR7300_CAN_Get_DLL_Version reports, read from the one place they are
# written (can_library/version.cpp). The shared library's SONAME, the
# pkg-config and CMake package versions and the package file names all
# follow from it. Sets TQR7300_CAN_VERSION_MAJOR, TQR7300_CAN_VERSION_MINOR
# and TQR7300_CAN_VERSION ("major.minor").
include_guard(GLOBAL)

function(_tqr_read_version_number source constant out)
  file(STRINGS ${source} line REGEX "${constant} = [0-9]+;")
  if(NOT line MATCHES "${constant} = ([0-9]+)")
    message(FATAL_ERROR "${source}: no '${constant} = <number>;' to take the version from")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

set(_tqr_version_source ${CMAKE_CURRENT_LIST_DIR}/../can_library/version.cpp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_tqr_version_source})
_tqr_read_version_number(${_tqr_version_source} kVersionMajor TQR7300_CAN_VERSION_MAJOR)
_tqr_read_version_number(${_tqr_version_source} kVersionMinor TQR7300_CAN_VERSION_MINOR)
set(TQR7300_CAN_VERSION ${TQR7300_CAN_VERSION_MAJOR}.${TQR7300_CAN_VERSION_MINOR})
unset(_tqr_version_source)
