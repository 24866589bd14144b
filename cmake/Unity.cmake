# Unity builds of our own: a target's sources compiled in batches of QUORVELLE_UNITY_BATCH, each
# batch one generated file that includes its sources by paths relative to itself. CMake's own unity
# files name the sources by absolute path, so a clone in another folder (CI's) could reuse nothing
# of them from the compiler cache; relative paths keep a batch the same text in every clone.

# Writes `paths` as batches of `size` files, `<unity_dir>/<stem>_<n>.cpp`, with `extra` added to the
# last one, each rewritten only when its text changes so that a new configure rebuilds no batch that
# stayed the same. The batches' paths go to `out_batches`, each batch's members to its
# QUORVELLE_BATCH_MEMBERS property.
function(_quorvelle_write_batches unity_dir stem size paths extra out_batches)
  list(LENGTH paths count)
  # At least one batch, which then holds only the extra files.
  set(last 0)
  if(count GREATER 0)
    math(EXPR last "(${count} - 1) / ${size}")
  endif()
  set(batches "")
  foreach(index RANGE ${last})
    math(EXPR first "${index} * ${size}")
    set(members "")
    if(first LESS count)
      list(SUBLIST paths ${first} ${size} members)
    endif()
    if(index EQUAL last)
      list(APPEND members ${extra})
    endif()
    set(content "")
    foreach(path IN LISTS members)
      file(RELATIVE_PATH relative ${unity_dir} ${path})
      string(APPEND content "#include \"${relative}\"\n")
    endforeach()
    set(batch ${unity_dir}/${stem}_${index}.cpp)
    file(CONFIGURE OUTPUT ${batch} CONTENT "${content}" @ONLY)
    set_property(SOURCE ${batch} PROPERTY QUORVELLE_BATCH_MEMBERS "${members}")
    list(APPEND batches ${batch})
  endforeach()
  set(${out_batches} ${batches} PARENT_SCOPE)
endfunction()

# quorvelle_unity(<target> [BATCH <n>] [GENERATED <file>...]): <n> overrides QUORVELLE_UNITY_BATCH for
# this target. GENERATED files (the moc output of the target's headers, its QML type registrations,
# the C++ qmlcachegen writes for its QML files and their loader) are written during the build and
# compiled in its last batch instead of on their own: each is a few lines or a table of data of its
# own under the Qt, QML engine and sanitizer code every file pays for once, about ten to thirty
# seconds, so on their own the generated files of a room cost more than its own sources. They do not
# count towards the batch's size.
function(quorvelle_unity target)
  if(NOT QUORVELLE_UNITY)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 unity "" "BATCH" "GENERATED")
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(unity_dir ${binary_dir}/${target}_unity)
  set(own "")
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE path)
    # Generated sources (moc, QML caches, resources) stay as they are unless named GENERATED.
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${path} NORMALIZE in_tree)
    cmake_path(IS_PREFIX PROJECT_BINARY_DIR ${path} NORMALIZE in_build)
    if(in_tree AND NOT in_build)
      list(APPEND own ${path})
    endif()
  endforeach()
  list(SORT own)
  list(LENGTH own count)
  list(LENGTH unity_GENERATED extra)
  math(EXPR all "${count} + ${extra}")
  if(all LESS 2)
    return()
  endif()
  set(batch ${QUORVELLE_UNITY_BATCH})
  if(DEFINED unity_BATCH)
    set(batch ${unity_BATCH})
  endif()
  if(batch LESS_EQUAL 0)
    set(batch ${count})
  endif()
  if(batch LESS_EQUAL 0)
    set(batch 1)
  endif()
  _quorvelle_write_batches(${unity_dir} unity ${batch} "${own}" "${unity_GENERATED}" batches)
  # The sources stay in the target (automoc reads them) but are compiled only through a batch.
  if(own)
    set_source_files_properties(${own} DIRECTORY ${source_dir} PROPERTIES HEADER_FILE_ONLY ON)
  endif()
  set_source_files_properties(${batches} DIRECTORY ${source_dir} PROPERTIES SKIP_AUTOGEN ON)
  if(unity_GENERATED)
    set_source_files_properties(${unity_GENERATED} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
    # The generated files are written by the build: the batch that holds them waits for them.
    list(GET batches -1 last)
    get_property(members SOURCE ${last} PROPERTY QUORVELLE_BATCH_MEMBERS)
    list(FILTER members INCLUDE REGEX "^${binary_dir}/")
    set_source_files_properties(${last} DIRECTORY ${source_dir} PROPERTIES OBJECT_DEPENDS "${members}")
  endif()
  target_sources(${target} PRIVATE ${batches})
endfunction()
