# Every target of ours builds with the same warnings; third-party headers come in as system
# includes, so only our own code can trip them.
option(REEL_WARNINGS_AS_ERRORS "Stop the build at any warning in our own code" OFF)

function(reel_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(REEL_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
