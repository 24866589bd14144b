# Our own code builds clean; generated moc and QML cache code is compiled with the same flags.
# GCC 12 reports maybe-uninitialized falsely for std::optional<QString> moves at -O2 (the dev
# preset keeps the warning; only optimised builds drop it).
function(quorvelle_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<NOT:$<CONFIG:Debug>>>:-Wno-maybe-uninitialized>)
endfunction()
