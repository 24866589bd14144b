# Run by `cmake --install` (install(CODE) in Quorvelle/CMakeLists.txt), before and after the files
# are copied. Quorvelle installs into a folder of its own, <prefix>/lib/quorvelle, and writes there
# the list of the files it put in it (.quorvelle-install). The updater swaps that folder whole, so
# the folder must never hold anything else: an install into a folder that is a link, or that holds
# files of others, stops before it copies anything.
#   QUORVELLE_INSTALL_STEP  "check" or "list"
#   QUORVELLE_INSTALL_DIR   the folder, relative to the prefix
#   QUORVELLE_KEY_FILE      the program's key file, relative to the folder: the user's, kept
cmake_policy(PUSH)
cmake_policy(VERSION 3.25)
set(_tree "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${QUORVELLE_INSTALL_DIR}")
set(_list "${_tree}/.quorvelle-install")

# The files an earlier install listed; empty when there was none.
set(_old "")
if(EXISTS "${_list}" AND NOT IS_SYMLINK "${_list}" AND NOT IS_DIRECTORY "${_list}")
  file(STRINGS "${_list}" _lines)
  list(POP_FRONT _lines _header)
  if(_header STREQUAL "Quorvelle")
    foreach(_line IN LISTS _lines)
      # Only plain paths inside the folder are taken from the file.
      if(NOT _line MATCHES "^/|(^|/)\\.\\.?(/|$)|//")
        list(APPEND _old "${_line}")
      endif()
    endforeach()
  endif()
endif()

if(QUORVELLE_INSTALL_STEP STREQUAL "check")
  if(IS_SYMLINK "${_tree}")
    message(FATAL_ERROR "${_tree} is a link. Quorvelle installs into a folder of its own that the updater "
                        "replaces whole; remove the link or choose another --prefix.")
  endif()
  if(EXISTS "${_tree}" AND NOT IS_DIRECTORY "${_tree}")
    message(FATAL_ERROR "${_tree} exists and is not a folder; choose another --prefix.")
  endif()
  if(IS_DIRECTORY "${_tree}")
    # What may be there: the listed files, the folders they lie in, the list and the key file.
    set(_ours ".quorvelle-install" "${QUORVELLE_KEY_FILE}")
    foreach(_file IN LISTS _old QUORVELLE_KEY_FILE)
      list(APPEND _ours "${_file}")
      string(REGEX REPLACE "/[^/]*$" "" _dir "${_file}")
      while(NOT _dir STREQUAL _file AND NOT _dir STREQUAL "")
        list(APPEND _ours "${_dir}")
        set(_file "${_dir}")
        string(REGEX REPLACE "/[^/]*$" "" _dir "${_file}")
      endwhile()
    endforeach()
    file(GLOB_RECURSE _found LIST_DIRECTORIES true RELATIVE "${_tree}" "${_tree}/*")
    set(_strangers "")
    foreach(_entry IN LISTS _found)
      if(NOT _entry IN_LIST _ours OR IS_SYMLINK "${_tree}/${_entry}")
        list(APPEND _strangers "${_entry}")
      endif()
    endforeach()
    if(_strangers)
      list(JOIN _strangers ", " _shown)
      message(FATAL_ERROR "${_tree} holds files that Quorvelle did not install (${_shown}). Quorvelle installs "
                          "into a folder of its own that the updater replaces whole; choose another --prefix.")
    endif()
  endif()
elseif(QUORVELLE_INSTALL_STEP STREQUAL "list")
  set(_new "")
  # The paths cmake records leave DESTDIR out.
  set(_recorded "${CMAKE_INSTALL_PREFIX}/${QUORVELLE_INSTALL_DIR}/")
  string(LENGTH "${_recorded}" _skip)
  foreach(_path IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    string(FIND "${_path}" "${_recorded}" _at)
    if(_at EQUAL 0)
      string(SUBSTRING "${_path}" ${_skip} -1 _relative)
      if(NOT _relative STREQUAL ".quorvelle-install")
        list(APPEND _new "${_relative}")
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _new)
  list(SORT _new)
  # A file the earlier release had and this one has not was ours: it goes, so the folder again
  # holds exactly what the list names.
  foreach(_file IN LISTS _old)
    if(NOT _file IN_LIST _new AND NOT IS_SYMLINK "${_tree}/${_file}" AND NOT IS_DIRECTORY "${_tree}/${_file}")
      file(REMOVE "${_tree}/${_file}")
    endif()
  endforeach()
  list(JOIN _new "\n" _text)
  file(WRITE "${_list}" "Quorvelle\n${_text}\n")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${_recorded}.quorvelle-install")
else()
  message(FATAL_ERROR "QUORVELLE_INSTALL_STEP must be check or list")
endif()
cmake_policy(POP)
