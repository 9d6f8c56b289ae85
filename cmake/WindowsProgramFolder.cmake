# The console launcher, reelwright-converter.com, which cmd.exe runs before the .exe of the same
# name, so that the command line's report and exit code reach the console that typed it.
add_executable(reelwright-converter-console ${CMAKE_SOURCE_DIR}/app/console_launcher_main.cpp)
target_link_libraries(reelwright-converter-console PRIVATE reel_platform_system)
set_target_properties(reelwright-converter-console PROPERTIES
    OUTPUT_NAME reelwright-converter SUFFIX .com RUNTIME_OUTPUT_DIRECTORY ${REEL_PROGRAM_DIR})
reel_warnings(reelwright-converter-console)

# The Windows program folder, as a user installs or unpacks it: the program, its console launcher
# and the job server, the DLLs they load (Qt's and the compiler's), Qt's platform, style and image
# plugins in the folders Qt looks for them in beside the program, the files the program looks up
# beside itself, and the encoder and sound decoder it starts.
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

# The encoder and the sound decoder the program starts from its own folder, with their licences,
# and a page that says what every part of the folder is and where the encoder's source is.
foreach(folder REEL_WINDOWS_ENCODER REEL_WINDOWS_SOUND_DECODER)
    if(NOT EXISTS "${${folder}}")
        message(FATAL_ERROR "Set ${folder} to the folder of the Windows build's "
                            "encoder and sound decoder; scripts/windows.sh does so.")
    endif()
endforeach()
set(REEL_ENCODER_SOURCE_ARCHIVE reelwright-converter-${PROJECT_VERSION}-encoder-source.tar)
set(REEL_LICENSES_DIR ${REEL_PROGRAM_DIR}/licenses)
configure_file(${CMAKE_SOURCE_DIR}/assets/windows/licenses.txt.in
               ${CMAKE_BINARY_DIR}/resources/README.txt @ONLY NEWLINE_STYLE CRLF)
add_custom_target(reel_windows_encoder ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${REEL_LICENSES_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${REEL_WINDOWS_ENCODER}/mencoder.exe
            ${REEL_WINDOWS_SOUND_DECODER}/ffmpeg.exe ${REEL_PROGRAM_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_BINARY_DIR}/resources/README.txt
            ${REEL_LICENSES_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${REEL_WINDOWS_ENCODER}/COPYING
            ${REEL_LICENSES_DIR}/mencoder-COPYING.txt
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${REEL_WINDOWS_SOUND_DECODER}/COPYING.LGPLv2.1
            ${REEL_LICENSES_DIR}/ffmpeg-COPYING.LGPLv2.1.txt
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${REEL_WINDOWS_SOUND_DECODER}/LICENSE.md
            ${REEL_LICENSES_DIR}/ffmpeg-LICENSE.md
    COMMAND ${CMAKE_COMMAND} -E copy_if_different /usr/share/common-licenses/LGPL-3
            ${REEL_LICENSES_DIR}/qt-LGPL-3.txt
    COMMAND ${CMAKE_COMMAND} -E copy_if_different /usr/share/common-licenses/GPL-3
            ${REEL_LICENSES_DIR}/qt-GPL-3.txt
    COMMENT "Putting the encoder and the sound decoder into the Windows program folder"
    VERBATIM)
add_dependencies(reelwright-converter reel_windows_encoder)
