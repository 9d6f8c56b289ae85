# The console launcher, reelwright-converter.com, which cmd.exe runs before the .exe of the same
# name, so that the command line's report and exit code reach the console that typed it.
add_executable(reelwright-converter-console ${CMAKE_SOURCE_DIR}/app/console_launcher_main.cpp)
target_link_libraries(reelwright-converter-console PRIVATE reel_platform)
set_target_properties(reelwright-converter-console PROPERTIES
    OUTPUT_NAME reelwright-converter SUFFIX .com RUNTIME_OUTPUT_DIRECTORY ${REEL_PROGRAM_DIR})
reel_warnings(reelwright-converter-console)

# The Windows program folder, as a user unpacks it: the program, its console launcher and the job
# server, the DLLs they
# load (Qt's and the compiler's), Qt's platform, style and image plugins in the folders Qt looks
# for them in beside the program, and the files the program looks up beside itself. The encoder,
# mencoder.exe, is the user's to put there.
set(REEL_COMPILER_DLLS)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(NOT EXISTS ${found})
        message(FATAL_ERROR "The compiler's ${dll} was not found; install g++-mingw-w64-x86-64-posix.")
    endif()
    list(APPEND REEL_COMPILER_DLLS ${found})
endforeach()

set(REEL_QT_PLUGINS ${REEL_WINDOWS_QT}/plugins)
add_custom_target(reel_windows_program_files ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${REEL_PROGRAM_DIR}/platforms
            ${REEL_PROGRAM_DIR}/styles ${REEL_PROGRAM_DIR}/imageformats
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${REEL_COMPILER_DLLS}
            $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
            ${REEL_PROGRAM_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${REEL_QT_PLUGINS}/platforms/qwindows.dll
            ${REEL_QT_PLUGINS}/platforms/qoffscreen.dll ${REEL_PROGRAM_DIR}/platforms
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
            ${REEL_QT_PLUGINS}/styles/qwindowsvistastyle.dll ${REEL_PROGRAM_DIR}/styles
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${REEL_QT_PLUGINS}/imageformats/qico.dll
            ${REEL_PROGRAM_DIR}/imageformats
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets/program ${REEL_PROGRAM_DIR}
    COMMENT "Laying out the Windows program folder"
    VERBATIM)
add_dependencies(reelwright-converter reel_windows_program_files reelwright-converter-console)
