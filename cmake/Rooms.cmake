# The application's rooms (Quorvelle/LAYERS) as libraries of their own. Each room is a shared library
# and a QML module, Quorvelle.<Room>, that links and imports only the rooms it declares it uses, and
# those must sit on lower lines of LAYERS: the compiler finds a room's headers only through the
# include root of a room the includer links, the linker refuses a symbol of a room the library does
# not link (-z defs), the QML type loader finds a type only in a module the file imports, and CMake
# refuses a declared use that climbs the order, before anything is built.

# Reads a layers file: the rank of each room in it, 0 at the top, as QUORVELLE_LAYER_<room>, and the
# rooms in order as QUORVELLE_LAYER_ROOMS.
macro(quorvelle_read_layers file)
  set(_quorvelle_layers_file ${file})
  file(STRINGS ${file} _quorvelle_layer_lines)
  set(_quorvelle_layer 0)
  set(QUORVELLE_LAYER_ROOMS "")
  foreach(_line IN LISTS _quorvelle_layer_lines)
    string(REGEX REPLACE "#.*" "" _line "${_line}")
    string(STRIP "${_line}" _line)
    if(_line STREQUAL "")
      continue()
    endif()
    string(REGEX REPLACE "[ \t]+" ";" _rooms "${_line}")
    foreach(_room IN LISTS _rooms)
      set(QUORVELLE_LAYER_${_room} ${_quorvelle_layer})
      list(APPEND QUORVELLE_LAYER_ROOMS ${_room})
    endforeach()
    math(EXPR _quorvelle_layer "${_quorvelle_layer} + 1")
  endforeach()
endmacro()

# Stops with an error unless `room` and each room it uses are in the layers file, each use on a
# lower line.
function(quorvelle_check_uses room)
  if(NOT DEFINED QUORVELLE_LAYER_${room})
    message(FATAL_ERROR "The room ${room} is on no line of ${_quorvelle_layers_file}")
  endif()
  foreach(used IN LISTS ARGN)
    if(NOT DEFINED QUORVELLE_LAYER_${used})
      message(FATAL_ERROR "The room ${room} uses ${used}, which is on no line of ${_quorvelle_layers_file}")
    endif()
    if(NOT QUORVELLE_LAYER_${used} GREATER QUORVELLE_LAYER_${room})
      message(FATAL_ERROR "The room ${room} uses ${used}, which is not on a lower line of "
                          "${_quorvelle_layers_file}: a room uses only the rooms below it")
    endif()
  endforeach()
endfunction()

if(PROJECT_SOURCE_DIR)
  quorvelle_read_layers(${PROJECT_SOURCE_DIR}/Quorvelle/LAYERS)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_quorvelle_layers_file})
endif()

# The target of a room: "dock/kit" -> QuorvelleDockKit, named after its module.
function(quorvelle_room_target room out)
  get_property(name GLOBAL PROPERTY QUORVELLE_ROOM_NAME_${room})
  if(NOT name)
    message(FATAL_ERROR "No room ${room} was declared (quorvelle_room) before it was used")
  endif()
  string(REPLACE "." "" name ${name})
  set(${out} Quorvelle${name} PARENT_SCOPE)
endfunction()

# Sets `out` to the QML modules of the rooms named after it (a room of headers only has none).
function(quorvelle_room_modules out)
  set(modules "")
  foreach(room IN LISTS ARGN)
    get_property(module GLOBAL PROPERTY QUORVELLE_ROOM_MODULE_${room})
    if(module)
      list(APPEND modules ${module})
    endif()
  endforeach()
  set(${out} ${modules} PARENT_SCOPE)
endfunction()

# quorvelle_room([NAME <Module>] [DEPENDS <room>...] [LOG_CATEGORY <variable> <id>] [SYSTEM]
#                [SOURCES <file>...] [RESOURCES <name> <prefix> <base> <file>...])
# Called from the room's own folder. The room is that folder's path under Quorvelle/ ("dock/kit");
# its module is Quorvelle.<NAME>, by default the path's parts capitalised ("Dock.Kit").
# - The library holds the folder's .cpp and .h files, without those of a room nested in it.
# - DEPENDS: the rooms whose headers and symbols it uses, each on a lower line of LAYERS; what they
#   link comes with them.
# - Its headers are named "<room>/<file>.h" from an include root of its own in the build folder,
#   which holds nothing but the room.
# - LOG_CATEGORY: the room's logging category, declared in <Stem>Log.h (lcFocus -> FocusLog.h, so
#   "focus/FocusLog.h" from other rooms, "FocusLog.h" from its own) and defined once, printing
#   warnings and up unless QT_LOGGING_RULES turns on more.
# - SYSTEM: the room uses the system libraries of QuorvelleAppSystem and the generated headers.
# - SOURCES: further (generated) sources.
function(quorvelle_room)
  cmake_parse_arguments(PARSE_ARGV 0 room "SYSTEM" "NAME" "DEPENDS;LOG_CATEGORY;SOURCES")
  set(room_log_source "")
  file(RELATIVE_PATH room ${PROJECT_SOURCE_DIR}/Quorvelle ${CMAKE_CURRENT_SOURCE_DIR})
  quorvelle_check_uses(${room} ${room_DEPENDS})
  if(NOT room_NAME)
    string(REPLACE "/" ";" parts ${room})
    set(room_NAME "")
    foreach(part IN LISTS parts)
      string(SUBSTRING ${part} 0 1 first)
      string(TOUPPER ${first} first)
      string(SUBSTRING ${part} 1 -1 rest)
      list(APPEND room_NAME "${first}${rest}")
    endforeach()
    list(JOIN room_NAME "." room_NAME)
  endif()
  set_property(GLOBAL PROPERTY QUORVELLE_ROOM_NAME_${room} ${room_NAME})
  set_property(GLOBAL APPEND PROPERTY QUORVELLE_ROOMS ${room})
  quorvelle_room_target(${room} target)

  # The folder's sources, less those of a room nested in it.
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(other IN LISTS QUORVELLE_LAYER_ROOMS)
    string(FIND "${other}" "${room}/" nested)
    if(nested EQUAL 0)
      list(FILTER sources EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/Quorvelle/${other}/")
    endif()
  endforeach()

  # The include root: <room path> in a folder of the build that holds nothing else.
  set(room_build ${PROJECT_BINARY_DIR}/rooms/${room})
  get_filename_component(link_parent ${room_build}/include/${room} DIRECTORY)
  file(MAKE_DIRECTORY ${link_parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${room_build}/include/${room} SYMBOLIC)

  set(cpp_sources ${sources})
  list(FILTER cpp_sources INCLUDE REGEX "\\.cpp$")
  if(NOT cpp_sources AND NOT room_SOURCES AND NOT room_LOG_CATEGORY)
    # Headers only (settings kept in user defaults): nothing to build or link of its own.
    add_library(${target} INTERFACE ${sources})
    target_include_directories(${target} INTERFACE ${room_build}/include)
    foreach(used IN LISTS room_DEPENDS)
      quorvelle_room_target(${used} used_target)
      target_link_libraries(${target} INTERFACE ${used_target})
    endforeach()
    return()
  endif()

  if(room_LOG_CATEGORY)
    list(GET room_LOG_CATEGORY 0 variable)
    list(GET room_LOG_CATEGORY 1 id)
    string(REGEX REPLACE "^lc" "" stem ${variable})
    set(log_dir ${room_build}/generated/${room})
    file(CONFIGURE OUTPUT ${log_dir}/${stem}Log.h CONTENT "#pragma once

#include <QtCore/QLoggingCategory>

namespace quorvelle {

// The ${room} room's messages: QT_LOGGING_RULES=\"${id}.debug=true\" shows its debug output.
Q_DECLARE_LOGGING_CATEGORY(${variable})

} // namespace quorvelle
" @ONLY)
    file(CONFIGURE OUTPUT ${log_dir}/${stem}Log.cpp CONTENT "#include \"${stem}Log.h\"

namespace quorvelle {

// Warnings and up unless turned on: nothing of this room's tracing prints by default.
Q_LOGGING_CATEGORY(${variable}, \"${id}\", QtWarningMsg)

} // namespace quorvelle
" @ONLY)
    list(APPEND room_SOURCES ${log_dir}/${stem}Log.h ${log_dir}/${stem}Log.cpp)
    set(room_log_source ${log_dir}/${stem}Log.cpp)
  endif()

  qt_add_library(${target} SHARED ${sources} ${room_SOURCES})
  target_include_directories(${target} PUBLIC ${room_build}/include)
  if(room_LOG_CATEGORY)
    # Its own files name the header bare, as any header beside them.
    target_include_directories(${target} PUBLIC ${room_build}/generated PRIVATE ${log_dir})
  endif()
  target_link_libraries(${target} PUBLIC ${QUORVELLE_ROOM_LINKS})
  foreach(used IN LISTS room_DEPENDS)
    quorvelle_room_target(${used} used_target)
    target_link_libraries(${target} PUBLIC ${used_target})
  endforeach()
  if(room_SYSTEM)
    target_link_libraries(${target} PRIVATE QuorvelleAppSystem)
    target_include_directories(${target} PRIVATE ${PROJECT_BINARY_DIR}/Quorvelle/generated)
  endif()
  quorvelle_warnings(${target})
  # A symbol the library uses must come from what it links: a room that calls into a room it does
  # not declare fails here. The fuzzing build's sanitizer runtime is linked into programs only.
  if(NOT QUORVELLE_FUZZ)
    target_link_options(${target} PRIVATE LINKER:-z,defs)
  endif()
  # The library's own calls bind to its own functions when it is loaded, without a look-up each
  # (as Qt's libraries do), on a build that is not for debugging.
  target_link_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:LINKER:-Bsymbolic-functions>)

  # The module: the room's C++ types, registered when the library is loaded, and the QML files of
  # its qml/ folder. It depends on the modules of the rooms it uses, whose types its own build on
  # (and its C++ types on QtQuick's), as the QML tools are told. No plugin: the programs link the
  # libraries (or their object files) and so hold every type already.
  file(GLOB qml_files RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/qml/*.qml)
  # A QML file that declares "pragma Singleton" is registered as one; no list to keep in step.
  foreach(file IN LISTS qml_files)
    file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/${file} singleton_line REGEX "^pragma Singleton")
    if(singleton_line)
      set_source_files_properties(${file} PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
    endif()
  endforeach()
  quorvelle_room_modules(dependencies ${room_DEPENDS})
  list(PREPEND dependencies QtQuick)
  set_property(GLOBAL PROPERTY QUORVELLE_ROOM_MODULE_${room} Quorvelle.${room_NAME})
  qt_add_qml_module(${target}
    URI Quorvelle.${room_NAME}
    VERSION 1.0
    QML_FILES ${qml_files}
    DEPENDENCIES ${dependencies}
    IMPORT_PATH ${QT_QML_OUTPUT_DIRECTORY}
    NO_PLUGIN)
  if(NOT QUORVELLE_QML_NATIVE)
    set_target_properties(${target} PROPERTIES QT_QMLCACHEGEN_ARGUMENTS "--only-bytecode")
  endif()

  # The generated type registrations include each registered header by its bare name. Each of
  # those names gets a header of its own in the build folder that includes the real one by its
  # room, so the registrations need no room's folder on their include path. The stand-ins are
  # written by a build step that reads every header, so a class made a QML type in an existing
  # header builds without CMake running first.
  set(registered_dir ${room_build}/qmlregistered)
  set(headers ${sources})
  list(FILTER headers INCLUDE REGEX "\\.h$")
  set(header_names "")
  foreach(header IN LISTS headers)
    file(RELATIVE_PATH by_room ${PROJECT_SOURCE_DIR}/Quorvelle ${header})
    string(APPEND header_names "${by_room}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${registered_dir}.list CONTENT "${header_names}" @ONLY)
  add_custom_command(
    OUTPUT ${registered_dir}/.written
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}/Quorvelle -DHEADERS=${registered_dir}.list
            -DOUTPUT_DIR=${registered_dir} -P ${PROJECT_SOURCE_DIR}/cmake/RegisteredHeaders.cmake
    DEPENDS ${registered_dir}.list ${headers} ${PROJECT_SOURCE_DIR}/cmake/RegisteredHeaders.cmake
    COMMENT "Writing the stand-ins of the ${room} headers that register QML types")
  add_custom_target(${target}RegisteredHeaders DEPENDS ${registered_dir}/.written)
  # Only ordered: the registrations' own dependencies name the stand-ins they include.
  add_dependencies(${target} ${target}RegisteredHeaders)
  string(TOLOWER ${target} lower_target)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${lower_target}_qmltyperegistrations.cpp
    TARGET_DIRECTORY ${target} PROPERTIES INCLUDE_DIRECTORIES ${registered_dir})

  # The moc output, the type registrations, the QML files' C++ and their loader join the room's own
  # sources in its last unity batch; the registrations' stand-ins are then found from the batch.
  get_target_property(all_sources ${target} SOURCES)
  set(qml_cache_sources ${all_sources})
  list(FILTER qml_cache_sources INCLUDE REGEX "/\\.rcc/qmlcache/.*\\.cpp$")
  list(SORT qml_cache_sources)
  quorvelle_unity(${target} GENERATED ${room_log_source}
    ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
    ${CMAKE_CURRENT_BINARY_DIR}/${lower_target}_qmltyperegistrations.cpp
    ${qml_cache_sources})
  if(QUORVELLE_UNITY)
    target_include_directories(${target} PRIVATE ${registered_dir})
  endif()
  quorvelle_precompile(${target} app)
endfunction()
