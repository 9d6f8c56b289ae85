# Every target of ours builds with the same warnings; third-party headers come in as system
# includes, so only our own code can trip them.
function(reel_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
endfunction()
