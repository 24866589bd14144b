# Our own code builds clean; generated moc and QML cache code is compiled with the same flags.
function(quorvelle_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()
