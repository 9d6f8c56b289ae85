# The tests of the Windows build: those of the layers it holds so far, each run under Wine (the
# toolchain's emulator) beside the DLLs it needs, plus the Windows forms' own tests.
set(REEL_WINDOWS_TESTS
    app/test_program_windows
    app/test_window_batch_windows
    common/test_error_report
    common/test_folder_picker
    common/test_path_helpers
    convert/job/test_partial_output
    convert/batch/test_bar_rules
    filelist/test_folder_names_windows
    filelist/test_sample_list_windows
    platform/system/test_captured_output_windows
    platform/system/test_channel_watch
    platform/system/test_file_operations_windows
    platform/system/test_file_reader
    platform/system/test_file_system_windows
    platform/system/test_first_end_windows
    platform/system/test_message_channel_windows
    platform/system/test_named_pipe_windows
    platform/desktop/test_open_files_answer
    platform/system/test_process_launcher_windows
    platform/system/test_settings_store
    platform/system/test_settings_store_windows
    platform/system/test_standard_output_windows
    platform/system/test_stop_signals_windows
    platform/system/test_windows_command_line)

# Tests that show a window. Qt's offscreen platform hangs at start under Wine, so these run on the
# Windows platform against a virtual X display, in a Wine prefix of their own: Wine's desktop
# belongs to the first program of a prefix, and the other tests run without a display.
set(REEL_WINDOWS_WINDOW_TESTS test_window_batch_windows)
set(REEL_DISPLAY_EMULATOR ${CMAKE_CROSSCOMPILING_EMULATOR})
list(TRANSFORM REEL_DISPLAY_EMULATOR REPLACE "^WINEPREFIX=(.*)$" "WINEPREFIX=\\1-display")

add_library(reel_test_support STATIC
    support/scripted_prompts.cpp support/scripted_prompts.h)
target_link_libraries(reel_test_support PUBLIC reel_app Qt6::Test)
target_include_directories(reel_test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
reel_warnings(reel_test_support)

# Shows what the C runtime of a started program makes of its command line.
add_executable(argument_echo platform/system/argument_echo_windows.cpp)
target_link_options(argument_echo PRIVATE -municode)
set_target_properties(argument_echo PROPERTIES AUTOMOC OFF)
reel_warnings(argument_echo)

# Writes to its standard output as the command line's report does.
add_executable(output_writer platform/system/output_writer_windows.cpp)
target_link_libraries(output_writer PRIVATE reel_platform_system)
target_link_options(output_writer PRIVATE -municode)
set_target_properties(output_writer PROPERTIES AUTOMOC OFF)
reel_warnings(output_writer)

# The other end of a test's channel, and a writer of a capture.
add_executable(channel_peer platform/system/channel_peer_windows.cpp)
target_link_libraries(channel_peer PRIVATE reel_platform_system)
reel_warnings(channel_peer)

# The program folder as built, with the real encoder and sound decoder in it, and one without the
# encoder, as a user may leave it; and a clip made by Linux's ffmpeg for them to convert.
set(REEL_BARE_PROGRAM_DIR ${CMAKE_CURRENT_BINARY_DIR}/bare_program)
add_custom_target(reel_bare_program_folder
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${REEL_PROGRAM_DIR} ${REEL_BARE_PROGRAM_DIR}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${REEL_BARE_PROGRAM_DIR}/mencoder.exe
    VERBATIM)
add_dependencies(reel_bare_program_folder reelwright-converter reelwright-job-server)
find_program(REEL_FFMPEG ffmpeg REQUIRED)
set(REEL_TEST_CLIP ${CMAKE_CURRENT_BINARY_DIR}/media/clip.mp4)
add_custom_command(
    OUTPUT ${REEL_TEST_CLIP}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/media
    COMMAND ${REEL_FFMPEG} -v error -y -f lavfi -i testsrc2=s=160x120:r=25:d=1 -f lavfi
            -i sine=f=1000:r=48000:d=1 -c:v libx264 -preset veryfast -c:a aac -shortest
            ${REEL_TEST_CLIP}
    COMMENT "Making the Windows tests' clip"
    VERBATIM)
add_custom_target(reel_test_clip DEPENDS ${REEL_TEST_CLIP})

# A folder and a symbolic link to it, made here because Wine cannot make links itself; a system
# that lets nobody make links leaves the link out and the test that uses it skips.
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/folder_link/videos)
file(CREATE_LINK videos "${CMAKE_CURRENT_BINARY_DIR}/folder_link/link to videos"
     RESULT folder_link_made SYMBOLIC)

# The Qt and compiler DLLs the tests load, beside the test executables (REEL_COMPILER_DLLS
# comes from the program folder's layout).
add_custom_target(reel_test_dlls
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${REEL_COMPILER_DLLS}
            $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
            $<TARGET_FILE:Qt6::Test> ${CMAKE_CURRENT_BINARY_DIR}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/platforms
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${REEL_WINDOWS_QT}/plugins/platforms/qwindows.dll
            ${CMAKE_CURRENT_BINARY_DIR}/platforms
    VERBATIM)

foreach(test ${REEL_WINDOWS_TESTS})
    get_filename_component(name ${test} NAME)
    add_executable(${name} ${test}.cpp)
    target_link_libraries(${name} PRIVATE reel_test_support)
    add_dependencies(${name} reel_test_dlls argument_echo channel_peer output_writer
                     reel_bare_program_folder reel_test_clip)
    target_compile_definitions(${name} PRIVATE REEL_BARE_PROGRAM_DIR="${REEL_BARE_PROGRAM_DIR}"
                               REEL_PROGRAM_DIR="${REEL_PROGRAM_DIR}" REEL_TEST_CLIP="${REEL_TEST_CLIP}")
    reel_warnings(${name})
    if(name IN_LIST REEL_WINDOWS_WINDOW_TESTS)
        add_test(NAME ${name}
                 COMMAND xvfb-run -a ${REEL_DISPLAY_EMULATOR} $<TARGET_FILE:${name}>)
        set_tests_properties(${name} PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=windows)
    else()
        add_test(NAME ${name} COMMAND ${name})
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endforeach()

# The installer's test, in a Wine prefix made anew for each run, as a new user's system is.
add_executable(test_installer_windows app/test_installer_windows.cpp)
target_link_libraries(test_installer_windows PRIVATE reel_test_support ole32 uuid shell32)
add_dependencies(test_installer_windows reel_test_dlls reel_windows_distribution reel_test_clip)
target_compile_definitions(test_installer_windows PRIVATE
    REEL_INSTALLER="${REEL_INSTALLER}" REEL_VERSION_TEXT="${PROJECT_VERSION}"
    REEL_INSTALLER_STAGE="${REEL_DIST_DIR}/stage/Reelwright Converter Software"
    REEL_TEST_CLIP="${REEL_TEST_CLIP}")
reel_warnings(test_installer_windows)
set(REEL_INSTALLER_PREFIX ${REEL_WINE_PREFIX}-installer)
set(REEL_INSTALLER_EMULATOR ${CMAKE_CROSSCOMPILING_EMULATOR})
list(TRANSFORM REEL_INSTALLER_EMULATOR REPLACE "^WINEPREFIX=(.*)$" "WINEPREFIX=\\1-installer")
add_test(NAME test_installer_windows
         COMMAND sh -c "rm -rf \"$0\" && exec \"$@\"" ${REEL_INSTALLER_PREFIX}
                 ${REEL_INSTALLER_EMULATOR} $<TARGET_FILE:test_installer_windows>)
set_tests_properties(test_installer_windows PROPERTIES TIMEOUT 600)

# The Linux program and the Windows one under Wine convert the same sources alike.
add_test(NAME test_same_on_windows
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/convert/job/test_same_on_windows.sh
                 ${REEL_LINUX_PROGRAM} ${CMAKE_CURRENT_BINARY_DIR}/same_on_windows
                 ${CMAKE_CROSSCOMPILING_EMULATOR} ${REEL_PROGRAM_DIR}/reelwright-converter.com)
set_tests_properties(test_same_on_windows PROPERTIES TIMEOUT 600)
