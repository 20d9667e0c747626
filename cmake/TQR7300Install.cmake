# Where the kit installs, in one place. Every part's CMakeLists adds its own
# install() rules with the GNUInstallDirs folders and one of the component
# names below; `cmake --install <build> --prefix P` installs all of them and
# CPack (packaging/) makes the Debian package and the Windows zip from the
# same rules.
#
#   component     what it holds
#   runtime       the CAN library (libTQR7300_CAN.so.* / TQR7300_CAN.dll)
#   development   the public header, pkg-config file, CMake package, import
#                 libraries and the .def file
#   programs      TQR7300_CAN_Utility and TQR7300_Utility
#   simulation    the simulated device control library TQR7300 and its header
#   emulator      the CAN adapter emulator (Linux only)
#   examples      the example host program and its source
#   documentation the text files that say how to link and run
#   python        the python-can interface package can_tqr7300
#
# A part that adds a program calls tqr_install_program(target COMPONENT name)
# so the program finds the kit's libraries from any prefix.
include_guard(GLOBAL)
# Debian keeps shared libraries in the multiarch folder (lib/x86_64-linux-gnu)
# whatever the prefix; GNUInstallDirs picks it only for a /usr prefix, and a
# build is configured with the default one and installed into a staging
# root, so the folder is chosen here. The programs' run paths and the
# pkg-config and CMake files follow it.
if(NOT WIN32 AND CMAKE_LIBRARY_ARCHITECTURE AND NOT DEFINED CACHE{CMAKE_INSTALL_LIBDIR})
  set(CMAKE_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE} CACHE PATH "Object code libraries (lib)")
endif()
include(GNUInstallDirs)

# The public header lives in its own folder so it cannot collide with
# another library's "can_library.h": consumers write
#   #include <tqr7300/can_library.h>
set(TQR7300_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/tqr7300)
# The simulated device control library is named TQR7300 like the maker's
# library it stands in for; it stays out of the linker's default path so it
# never passes for the real one.
set(TQR7300_INSTALL_SIMULATION_LIBDIR ${CMAKE_INSTALL_LIBDIR}/tqr7300-simulated)
set(TQR7300_INSTALL_SIMULATION_INCLUDEDIR ${TQR7300_INSTALL_INCLUDEDIR}/simulated)
set(TQR7300_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/TQR7300_CAN)
set(TQR7300_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/tqr7300-kit)
# Debian's folder for python packages that every python3 version imports
# (python3-can is there too), relative to the /usr prefix; in the Windows
# zip a folder to put on PYTHONPATH.
if(WIN32)
  set(TQR7300_INSTALL_PYTHONDIR python)
else()
  set(TQR7300_INSTALL_PYTHONDIR lib/python3/dist-packages)
endif()

# tqr_install_program(target [DESTINATION dir] COMPONENT name [SIMULATION] [MANUAL page.1])
# Installs a program into DESTINATION (default: the bin folder). On Linux its
# run path is set relative to its own folder, so the installed tree can be
# moved (a staging root, /opt, a home folder); SIMULATION adds the folder of
# the simulated device control library. Windows programs find their DLLs
# beside them. MANUAL names the program's manual page, kept beside its
# sources and installed with it on Linux (section 1).
function(tqr_install_program target)
  cmake_parse_arguments(P "SIMULATION" "DESTINATION;COMPONENT;MANUAL" "" ${ARGN})
  if(NOT P_DESTINATION)
    set(P_DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
  if(NOT WIN32)
    file(RELATIVE_PATH to_libdir /${P_DESTINATION} /${CMAKE_INSTALL_LIBDIR})
    set(rpath "$ORIGIN/${to_libdir}")
    if(P_SIMULATION)
      file(RELATIVE_PATH to_simulation /${P_DESTINATION} /${TQR7300_INSTALL_SIMULATION_LIBDIR})
      list(APPEND rpath "$ORIGIN/${to_simulation}")
    endif()
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "${rpath}")
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION ${P_DESTINATION} COMPONENT ${P_COMPONENT})
  if(P_MANUAL AND NOT WIN32)
    install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/${P_MANUAL}
      DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${P_COMPONENT})
  endif()
endfunction()

# Installing and packaging take what the build made and never build: CPack
# runs inside the test run (scripts/package.sh as a test fixture), where a
# rebuild would race the tests that run from the same build folder.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
