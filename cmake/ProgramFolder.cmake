# Lays out the files the program expects beside its executable, builds its icon into it, and
# installs the same program folder with a launcher, a desktop entry and the icon.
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

# The window icon is part of the program, so the window has it even without its folder's files.
qt_add_resources(reelwright_core reel_icons
    PREFIX /icons
    BASE ${CMAKE_SOURCE_DIR}/assets/icons
    FILES ${CMAKE_SOURCE_DIR}/assets/icons/reelwright-converter-48.png)

# Installed layout: lib/reelwright-converter/ is the program folder; bin/ holds a link to the
# executable, which still finds its folder because the link is resolved at start. The installed
# encoder link names where Debian's package puts the encoder, not where this build found one.
set(REEL_INSTALLED_MENCODER /usr/bin/mencoder CACHE FILEPATH
    "The encoder that the installed program folder links to")
set(REEL_INSTALL_PROGRAM_DIR lib/reelwright-converter)
install(TARGETS reelwright-converter RUNTIME DESTINATION ${REEL_INSTALL_PROGRAM_DIR})
install(DIRECTORY ${REEL_ASSETS_PROGRAM_DIR}/ DESTINATION ${REEL_INSTALL_PROGRAM_DIR})
install(CODE "
    set(program_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${REEL_INSTALL_PROGRAM_DIR}\")
    set(bin_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(MAKE_DIRECTORY \"\${bin_dir}\")
    message(STATUS \"Linking: \${program_dir}/mencoder -> ${REEL_INSTALLED_MENCODER}\")
    file(CREATE_LINK \"${REEL_INSTALLED_MENCODER}\" \"\${program_dir}/mencoder\" SYMBOLIC)
    message(STATUS \"Linking: \${bin_dir}/reelwright-converter\")
    file(CREATE_LINK \"../${REEL_INSTALL_PROGRAM_DIR}/reelwright-converter\"
         \"\${bin_dir}/reelwright-converter\" SYMBOLIC)
")
install(FILES ${CMAKE_SOURCE_DIR}/assets/reelwright-converter.desktop
        DESTINATION share/applications)
foreach(size 48 256)
    install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/reelwright-converter-${size}.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps
            RENAME reelwright-converter.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/assets/com.brindleco.ReelwrightConverter.metainfo.xml
        DESTINATION share/metainfo)
