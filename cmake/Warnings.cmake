# Warnings for our own targets; KELVARON_WERROR turns them into errors (CI does).
function(kelvaron_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(KELVARON_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
