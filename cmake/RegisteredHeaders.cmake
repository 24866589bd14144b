# Writes the stand-ins of the headers that register QML types: the generated type registrations
# include each such header by its bare name, and a stand-in of that name in OUTPUT_DIR includes the
# real one by its room. Run as a build step over every header of the application (HEADERS: a file
# that lists them, one path from SOURCE_DIR a line), so a header that starts registering a type is
# found by the next build, not only after CMake has run again. A stand-in is written only when its
# text changes, so the registrations are not compiled again for nothing.
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY ${OUTPUT_DIR})
file(STRINGS ${HEADERS} headers)
set(written "")
foreach(header IN LISTS headers)
  file(STRINGS ${SOURCE_DIR}/${header} registers REGEX "QML_[A-Z_]+" LIMIT_COUNT 1)
  if(NOT registers)
    continue()
  endif()
  get_filename_component(name ${header} NAME)
  if(name IN_LIST written)
    message(FATAL_ERROR "Two headers registered with QML are named ${name}; the type registrations tell them apart by name only")
  endif()
  list(APPEND written ${name})
  file(CONFIGURE OUTPUT ${OUTPUT_DIR}/${name} CONTENT "#include \"${header}\"\n" @ONLY)
endforeach()
# A header no longer registered (or gone) leaves no stand-in behind.
file(GLOB stale RELATIVE ${OUTPUT_DIR} ${OUTPUT_DIR}/*.h)
list(REMOVE_ITEM stale ${written})
list(TRANSFORM stale PREPEND ${OUTPUT_DIR}/)
if(stale)
  file(REMOVE ${stale})
endif()
file(TOUCH ${OUTPUT_DIR}/.written)
