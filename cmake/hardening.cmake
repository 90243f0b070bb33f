# Debian's hardening flags (dpkg-buildflags with hardening=+all) for the programs players run:
# the stack protector, _FORTIFY_SOURCE, format checks, full RELRO with BIND_NOW, and PIE. The
# optimisation level and the debug information stay the build type's, and no flag names the
# source folder, so builds of the same code in other folders share their compiler cache.
if(WIN32)
  return()
endif()
find_program(KROM_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
foreach(kind CPPFLAGS CXXFLAGS CFLAGS LDFLAGS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${KROM_DPKG_BUILDFLAGS} --get ${kind}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^(-g[0-9]*|-O[0-9sgz]?|-ffile-prefix-map=.*|-fdebug-prefix-map=.*)$")
  set(hardening_${kind} ${flags})
endforeach()
add_compile_options(${hardening_CPPFLAGS} "$<$<COMPILE_LANGUAGE:CXX>:${hardening_CXXFLAGS}>"
                    "$<$<COMPILE_LANGUAGE:C>:${hardening_CFLAGS}>")
add_link_options(${hardening_LDFLAGS})
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
message(STATUS "Hardened with: ${hardening_CPPFLAGS} ${hardening_CXXFLAGS} ${hardening_LDFLAGS}")
