# The Windows build's benchmark, run by hand under Wine (scripts/windows.sh bench), not a test.
add_executable(bench_installed_windows ${CMAKE_CURRENT_LIST_DIR}/convert/bench_installed_windows.cpp)
target_link_libraries(bench_installed_windows PRIVATE reel_convert_batch)
target_include_directories(bench_installed_windows PRIVATE ${CMAKE_CURRENT_LIST_DIR})
reel_warnings(bench_installed_windows)
