# What a Windows user gets, made on Debian into dist/: the installer, the portable archive and the
# encoder's source (cmake/MakeWindowsDistribution.cmake says which is which). Made again only when
# a file of the program folder, or what makes them, has changed.
find_program(REEL_MAKENSIS makensis REQUIRED)
find_program(REEL_STRIP NAMES x86_64-w64-mingw32-strip REQUIRED)
set(REEL_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
set(REEL_INSTALLER ${REEL_DIST_DIR}/reelwright-converter-${PROJECT_VERSION}-setup.exe)
set(REEL_PORTABLE_ARCHIVE ${REEL_DIST_DIR}/reelwright-converter-${PROJECT_VERSION}-windows-x64.zip)
set(REEL_SOURCE_ARCHIVE ${REEL_DIST_DIR}/${REEL_ENCODER_SOURCE_ARCHIVE})
set(REEL_NSI ${CMAKE_SOURCE_DIR}/assets/windows/installer.nsi)
set(REEL_RECIPES ${CMAKE_SOURCE_DIR}/scripts/build-mencoder-windows.sh
    ${CMAKE_SOURCE_DIR}/scripts/build-ffmpeg-windows.sh)
file(GLOB_RECURSE REEL_WINDOWS_ASSETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/program/*)
file(GLOB REEL_WINDOWS_ENCODER_FILES ${REEL_WINDOWS_ENCODER}/* ${REEL_WINDOWS_SOUND_DECODER}/*)
add_custom_command(
    OUTPUT ${REEL_INSTALLER} ${REEL_PORTABLE_ARCHIVE} ${REEL_SOURCE_ARCHIVE}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM_DIR=${REEL_PROGRAM_DIR} -DDIST_DIR=${REEL_DIST_DIR}
            -DVERSION=${PROJECT_VERSION} -DSTRIP=${REEL_STRIP} -DMAKENSIS=${REEL_MAKENSIS}
            -DNSI=${REEL_NSI} -DICON=${REEL_RC_ICON} "-DSOURCES=${REEL_ENCODER_SOURCES}"
            "-DRECIPES=${REEL_RECIPES}" -P ${CMAKE_SOURCE_DIR}/cmake/MakeWindowsDistribution.cmake
    DEPENDS reelwright-converter reelwright-job-server reelwright-converter-console
            reel_windows_program_files reel_windows_encoder ${REEL_COMPILER_DLLS}
            ${REEL_WINDOWS_ASSETS} ${REEL_WINDOWS_ENCODER_FILES} ${REEL_ENCODER_SOURCES}
            ${REEL_RECIPES} ${REEL_NSI} ${REEL_RC_ICON} ${CMAKE_BINARY_DIR}/resources/README.txt
            ${CMAKE_SOURCE_DIR}/cmake/MakeWindowsDistribution.cmake
    COMMENT "Making the Windows installer, the portable archive and the encoder's source"
    VERBATIM)
add_custom_target(reel_windows_distribution
    DEPENDS ${REEL_INSTALLER} ${REEL_PORTABLE_ARCHIVE} ${REEL_SOURCE_ARCHIVE})
