# Libraries that only some features use are opened at their first use (SystemLibrary.h) instead of
# linked, so the start-up does not load them. The code takes their headers at build time and opens
# each by the name the dynamic loader knows it by, its SONAME, which is read here from the library
# the build finds, so the two always match.

# Sets <variable> to the SONAME of the shared library <file> ("libical.so.3").
function(quorvelle_soname variable file)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${file}
                  OUTPUT_VARIABLE dump RESULT_VARIABLE failed ERROR_QUIET)
  string(REGEX MATCH "SONAME +([^ \n]+)" found "${dump}")
  if(failed OR NOT found)
    message(FATAL_ERROR "The SONAME of ${file} could not be read")
  endif()
  set(${variable} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

# Gives <target> (in <scope>: PRIVATE, PUBLIC or INTERFACE) the headers of the pkg-config module
# found as <prefix> (pkg_check_modules) and the define <define> naming the SONAME of the module's
# first library, without linking it.
function(quorvelle_open_at_first_use target scope prefix define)
  list(GET ${prefix}_LINK_LIBRARIES 0 file)
  quorvelle_soname(soname ${file})
  target_include_directories(${target} SYSTEM ${scope} ${${prefix}_INCLUDE_DIRS})
  target_compile_options(${target} ${scope} ${${prefix}_CFLAGS_OTHER})
  target_compile_definitions(${target} ${scope} ${define}="${soname}")
endfunction()
