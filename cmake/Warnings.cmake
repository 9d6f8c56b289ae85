# Every target of ours builds with the same warnings; third-party headers come in as system
# includes, so only our own code can trip them. -Wsign-conversion stays off: Qt counts in the
# signed qsizetype and the standard library in size_t, so it would flag every call between them.
option(REEL_WARNINGS_AS_ERRORS "Stop the build at any warning in our own code" OFF)

function(reel_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
        -Wnon-virtual-dtor -Wcast-align -Wunused -Woverloaded-virtual -Wnull-dereference
        -Wformat=2 -Wimplicit-fallthrough)
    if(REEL_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
