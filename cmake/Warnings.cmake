# Our own code builds clean; generated moc and QML cache code is compiled with the same flags.
# GCC 12 reports maybe-uninitialized falsely for std::optional<QString> moves at -O2 (the dev
# preset keeps the warning; only optimised builds drop it). In a unity build every source is an
# included file, so GCC's subobject-linkage warning fires on each private class of a .cpp that holds
# a type from its anonymous namespace: that warning only makes sense for real headers.
function(quorvelle_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<NOT:$<CONFIG:Debug>>>:-Wno-maybe-uninitialized>)
endfunction()
