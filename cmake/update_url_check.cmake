# Checks update addresses with the launcher's own parser (launcher/update_locations.cpp): a small
# program built from it for the machine that builds, run on the list, so that a build never
# holds addresses its launcher refuses. Stops the configuration with the parser's reason.
function(krom_check_update_url addresses)
  if(addresses STREQUAL "")
    return()
  endif()
  # A cross build's compiler makes programs this machine cannot run: the host's compiler builds
  # the checker there.
  if(CMAKE_CROSSCOMPILING)
    find_program(KROM_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
    set(compiler ${KROM_HOST_CXX})
  else()
    set(compiler ${CMAKE_CXX_COMPILER})
  endif()
  set(source ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/..)
  set(checker ${CMAKE_BINARY_DIR}/update_url_check)
  execute_process(
    COMMAND ${compiler} -std=c++20 -I${source} ${source}/launcher/update_url_check.cpp
            ${source}/launcher/update_locations.cpp -o ${checker}
    RESULT_VARIABLE built OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT built EQUAL 0)
    message(FATAL_ERROR "The update address checker did not build:\n${output}")
  endif()
  execute_process(COMMAND ${checker} "${addresses}" RESULT_VARIABLE valid OUTPUT_VARIABLE reason
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT valid EQUAL 0)
    message(FATAL_ERROR "KROM_UPDATE_URL: ${reason}; each address must be https://host[:port]/path/ "
                        "or ftp://[user[:password]@]host[:port]/path/")
  endif()
endfunction()
