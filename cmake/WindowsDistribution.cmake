# What a Windows user gets, made on Debian into dist/: the installer, the portable archive and the
# encoder's source (cmake/MakeWindowsDistribution.cmake says which is which).
find_program(REEL_MAKENSIS makensis REQUIRED)
find_program(REEL_STRIP NAMES x86_64-w64-mingw32-strip REQUIRED)
set(REEL_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
set(REEL_INSTALLER ${REEL_DIST_DIR}/reelwright-converter-${PROJECT_VERSION}-setup.exe)
set(REEL_PORTABLE_ARCHIVE ${REEL_DIST_DIR}/reelwright-converter-${PROJECT_VERSION}-windows-x64.zip)
add_custom_target(reel_windows_distribution
    COMMAND ${CMAKE_COMMAND} -DPROGRAM_DIR=${REEL_PROGRAM_DIR} -DDIST_DIR=${REEL_DIST_DIR}
            -DVERSION=${PROJECT_VERSION} -DSTRIP=${REEL_STRIP} -DMAKENSIS=${REEL_MAKENSIS}
            -DNSI=${CMAKE_SOURCE_DIR}/assets/windows/installer.nsi -DICON=${REEL_RC_ICON}
            "-DSOURCES=${REEL_ENCODER_SOURCES}"
            "-DRECIPES=${CMAKE_SOURCE_DIR}/scripts/build-mencoder-windows.sh;${CMAKE_SOURCE_DIR}/scripts/build-ffmpeg-windows.sh"
            -P ${CMAKE_SOURCE_DIR}/cmake/MakeWindowsDistribution.cmake
    COMMENT "Making the Windows installer, the portable archive and the encoder's source"
    VERBATIM)
add_dependencies(reel_windows_distribution reelwright-converter reelwright-job-server
                 reelwright-converter-console reel_windows_program_files reel_windows_encoder)
