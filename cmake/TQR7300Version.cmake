# The kit's version is the CAN library's own: the numbers that
# TQR7300_CAN_Get_DLL_Version reports, read from the one place they are
# written (can_library/version.cpp). The shared library's SONAME, the
# pkg-config and CMake package versions, the python package's version and
# the package file names all follow from it. Sets TQR7300_CAN_VERSION_MAJOR,
# TQR7300_CAN_VERSION_MINOR and TQR7300_CAN_VERSION ("major.minor").
#
# The Debian changelog (packaging/debian/changelog) is the kit's release
# history: its newest entry must be of this version, with a Debian revision.
# Sets TQR7300_DEB_VERSION ("major.minor-revision") and TQR7300_RELEASE_DATE
# (that entry's date, YYYY-MM-DD).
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

set(_tqr_changelog ${CMAKE_CURRENT_LIST_DIR}/../packaging/debian/changelog)
file(STRINGS ${_tqr_changelog} _tqr_top LIMIT_COUNT 1)
if(NOT _tqr_top MATCHES "^tqr7300-kit \\(([^-)]+)-([^)]+)\\)")
  message(FATAL_ERROR "packaging/debian/changelog: the first line is not 'tqr7300-kit (<version>-<revision>) ...'")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL TQR7300_CAN_VERSION)
  message(FATAL_ERROR "packaging/debian/changelog: the newest entry is version ${CMAKE_MATCH_1}, "
    "the kit is ${TQR7300_CAN_VERSION} (can_library/version.cpp): add an entry for it")
endif()
set(TQR7300_DEB_VERSION ${CMAKE_MATCH_1}-${CMAKE_MATCH_2})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_tqr_changelog})
file(STRINGS ${_tqr_changelog} _tqr_changelog_trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT _tqr_changelog_trailer MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "packaging/debian/changelog: no date in the newest entry's trailer line")
endif()
set(_tqr_months_list Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(_tqr_day ${CMAKE_MATCH_1})
set(_tqr_month_name ${CMAKE_MATCH_2})
set(_tqr_year ${CMAKE_MATCH_3})
list(FIND _tqr_months_list ${_tqr_month_name} _tqr_month)
math(EXPR _tqr_month "${_tqr_month} + 1")
math(EXPR _tqr_day "${_tqr_day}")
foreach(_tqr_part _tqr_month _tqr_day)
  if(${_tqr_part} LESS 10)
    set(${_tqr_part} 0${${_tqr_part}})
  endif()
endforeach()
set(TQR7300_RELEASE_DATE ${_tqr_year}-${_tqr_month}-${_tqr_day})
unset(_tqr_changelog)
