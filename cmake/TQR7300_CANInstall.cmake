# Install rules of the CAN library, included from can_library/CMakeLists.txt:
# the library, its header, a pkg-config file and a CMake package, and on
# Windows the .def file with an import library for Microsoft's linker.
# Both package descriptions find everything relative to their own location,
# so an installed tree works from whatever prefix it is unpacked to.
include_guard(GLOBAL)
include(TQR7300Install)
include(CMakePackageConfigHelpers)

set(_tqr_templates ${CMAKE_CURRENT_LIST_DIR})
set(_tqr_generated ${CMAKE_CURRENT_BINARY_DIR}/package-files)

install(TARGETS TQR7300_CAN EXPORT TQR7300_CANTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/can_library.h
  DESTINATION ${TQR7300_INSTALL_INCLUDEDIR} COMPONENT development)

# CMake package: find_package(TQR7300_CAN) gives TQR7300_CAN::TQR7300_CAN.
install(EXPORT TQR7300_CANTargets NAMESPACE TQR7300_CAN::
  DESTINATION ${TQR7300_INSTALL_CMAKEDIR} COMPONENT development)
configure_package_config_file(${_tqr_templates}/TQR7300_CANConfig.cmake.in
  ${_tqr_generated}/TQR7300_CANConfig.cmake
  INSTALL_DESTINATION ${TQR7300_INSTALL_CMAKEDIR})
write_basic_package_version_file(${_tqr_generated}/TQR7300_CANConfigVersion.cmake
  VERSION ${TQR7300_CAN_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${_tqr_generated}/TQR7300_CANConfig.cmake ${_tqr_generated}/TQR7300_CANConfigVersion.cmake
  DESTINATION ${TQR7300_INSTALL_CMAKEDIR} COMPONENT development)

# pkg-config file: its prefix is the folder three (or however many) levels
# above the .pc file itself, not a path fixed at build time.
set(_tqr_pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH TQR7300_PC_PREFIX_FROM_PCFILEDIR /${_tqr_pc_dir} /)
string(REGEX REPLACE "/$" "" TQR7300_PC_PREFIX_FROM_PCFILEDIR "${TQR7300_PC_PREFIX_FROM_PCFILEDIR}")
configure_file(${_tqr_templates}/tqr7300-can.pc.in ${_tqr_generated}/tqr7300-can.pc @ONLY)
install(FILES ${_tqr_generated}/tqr7300-can.pc DESTINATION ${_tqr_pc_dir} COMPONENT development)

if(WIN32)
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/TQR7300_CAN.def
    DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
  # Microsoft's linker takes TQR7300_CAN.lib, an import library made from the
  # .def file (the MinGW one, libTQR7300_CAN.dll.a, is for GCC). The x64
  # calling convention has one form, so the names stay undecorated.
  find_program(TQR_DLLTOOL NAMES llvm-dlltool-14 llvm-dlltool x86_64-w64-mingw32-dlltool)
  if(TQR_DLLTOOL)
    set(_tqr_msvc_lib ${CMAKE_ARCHIVE_OUTPUT_DIRECTORY}/TQR7300_CAN.lib)
    add_custom_command(OUTPUT ${_tqr_msvc_lib}
      COMMAND ${TQR_DLLTOOL} -m i386:x86-64 -D TQR7300_CAN.dll
              -d ${CMAKE_CURRENT_SOURCE_DIR}/TQR7300_CAN.def -l ${_tqr_msvc_lib}
      DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/TQR7300_CAN.def
      COMMENT "Import library for Microsoft's linker: TQR7300_CAN.lib")
    add_custom_target(TQR7300_CAN_msvc_import_library ALL DEPENDS ${_tqr_msvc_lib})
    install(FILES ${_tqr_msvc_lib} DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
  else()
    message(WARNING "No llvm-dlltool or MinGW dlltool: the Windows zip will lack TQR7300_CAN.lib")
  endif()
endif()
