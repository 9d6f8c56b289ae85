# Lays out the files the program expects beside its executable, builds its icon into it, and
# installs the same program folder with a launcher, a desktop entry and the icons.
find_program(REEL_MENCODER mencoder REQUIRED)
file(MAKE_DIRECTORY ${REEL_PROGRAM_DIR})
file(CREATE_LINK ${REEL_MENCODER} ${REEL_PROGRAM_DIR}/mencoder SYMBOLIC)

# Samples, skin and cursors, copied again whenever one of them changes.
set(REEL_ASSETS_PROGRAM_DIR ${CMAKE_SOURCE_DIR}/assets/program)
file(GLOB_RECURSE REEL_PROGRAM_FILES CONFIGURE_DEPENDS ${REEL_ASSETS_PROGRAM_DIR}/*)
set(REEL_PROGRAM_FILES_STAMP ${CMAKE_BINARY_DIR}/program_files.stamp)
add_custom_command(
    OUTPUT ${REEL_PROGRAM_FILES_STAMP}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${REEL_ASSETS_PROGRAM_DIR} ${REEL_PROGRAM_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${REEL_PROGRAM_FILES_STAMP}
    DEPENDS ${REEL_PROGRAM_FILES}
    COMMENT "Laying out the program folder")
add_custom_target(reel_program_files ALL DEPENDS ${REEL_PROGRAM_FILES_STAMP})
add_dependencies(reelwright-converter reel_program_files)

# Installed layout: lib/reelwright-converter/ is the program folder, with the executable, the
# window's library, the job server and the encoder link; bin/ holds a link to the executable,
# which still finds its folder because the link is resolved at start. The files that are the
# same on every architecture go to share/reelwright-converter/, where the program looks for them
# when it runs from lib/ (platform/system/data_folder). Every link is relative, so it holds inside the
# package root as well as on the installed system; the encoder link names where Debian's package
# puts the encoder, not where this build found one.
set(REEL_INSTALLED_MENCODER /usr/bin/mencoder CACHE FILEPATH
    "The encoder that the installed program folder links to")
set(REEL_INSTALL_PROGRAM_DIR lib/reelwright-converter)
set(REEL_INSTALL_DATA_DIR share/reelwright-converter)
install(TARGETS reelwright-converter reelwright-job-server
        RUNTIME DESTINATION ${REEL_INSTALL_PROGRAM_DIR})
# Loaded, never run: not executable, as Debian wants its libraries.
install(TARGETS reelwright-window LIBRARY DESTINATION ${REEL_INSTALL_PROGRAM_DIR}/window
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(DIRECTORY ${REEL_ASSETS_PROGRAM_DIR}/ DESTINATION ${REEL_INSTALL_DATA_DIR})
install(CODE "
    set(prefix \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
    set(program_dir \"\${prefix}/${REEL_INSTALL_PROGRAM_DIR}\")
    # Debian strips the compiler's notes as well as the symbols.
    if(CMAKE_INSTALL_DO_STRIP)
        foreach(program reelwright-converter window/reelwright-window.so reelwright-job-server)
            execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
                            --remove-section=.note \"\${program_dir}/\${program}\"
                            COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
    endif()
    file(RELATIVE_PATH encoder \"\${CMAKE_INSTALL_PREFIX}/${REEL_INSTALL_PROGRAM_DIR}\"
         \"${REEL_INSTALLED_MENCODER}\")
    message(STATUS \"Linking: \${program_dir}/mencoder -> \${encoder}\")
    file(CREATE_LINK \"\${encoder}\" \"\${program_dir}/mencoder\" SYMBOLIC)
    file(MAKE_DIRECTORY \"\${prefix}/bin\")
    message(STATUS \"Linking: \${prefix}/bin/reelwright-converter\")
    file(CREATE_LINK \"../${REEL_INSTALL_PROGRAM_DIR}/reelwright-converter\"
         \"\${prefix}/bin/reelwright-converter\" SYMBOLIC)
")
# The desktop entry's file name is the AppStream component id, as AppStream expects.
install(FILES ${CMAKE_SOURCE_DIR}/assets/com.brindleco.ReelwrightConverter.desktop
        DESTINATION share/applications)
file(GLOB REEL_ICONS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/icons/reelwright-converter-*.png)
foreach(icon ${REEL_ICONS})
    string(REGEX REPLACE ".*-([0-9]+)\\.png$" "\\1" size ${icon})
    install(FILES ${icon} DESTINATION share/icons/hicolor/${size}x${size}/apps
            RENAME reelwright-converter.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/assets/com.brindleco.ReelwrightConverter.metainfo.xml
        DESTINATION share/metainfo)
