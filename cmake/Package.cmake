# One Debian package of the installed layout: cpack -G DEB --config build/CPackConfig.cmake
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME reelwright-converter)
set(CPACK_PACKAGE_VENDOR Brindleco)
set(CPACK_PACKAGE_CONTACT "Brindleco <support@brindleco.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Convert MP4 video files to AVI")
# Each line becomes one line of the control file's extended description, which Debian wants
# under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION "Reelwright Converter turns MP4 video files into AVI files with
MEncoder: the video is copied unchanged and the audio becomes PCM. Files are
added by the file dialog, by folder tree, by drag and drop or from the bundled
samples.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.brindleco.com/)
# dpkg-shlibdeps names the Qt 6 libraries; the encoder and the sound decoder (ffmpeg, for sound
# the encoder cannot read or line up) are run, not linked, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "mencoder, ffmpeg")
# Native Wayland instead of XWayland, and Qt's own dialogs and buttons in the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")

# Debian builds its programs hardened and lintian checks the executable for it: checked buffer
# calls (which need the optimiser, so a Debug build goes without) and every symbol bound at
# start, so that the relocations can be made read-only.
foreach(target ${REEL_LAYER_TARGETS} reelwright-converter reelwright-window reelwright-job-server)
    target_compile_definitions(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endforeach()
foreach(program reelwright-converter reelwright-window reelwright-job-server)
    target_link_options(${program} PRIVATE LINKER:-z,relro LINKER:-z,now)
endforeach()

# The copyright and changelog every Debian package carries, and the manual page; compressed as
# Debian compresses them, without a time stamp so that the same sources make the same package.
set(REEL_PACKAGE_DOC_DIR ${CMAKE_BINARY_DIR}/package-doc)
set(REEL_MANUAL_PAGE ${CMAKE_SOURCE_DIR}/assets/man/reelwright-converter.1)
add_custom_command(
    OUTPUT ${REEL_PACKAGE_DOC_DIR}/changelog.gz ${REEL_PACKAGE_DOC_DIR}/reelwright-converter.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${REEL_PACKAGE_DOC_DIR}
    COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh ${CMAKE_SOURCE_DIR}/assets/doc/changelog
            ${REEL_PACKAGE_DOC_DIR}/changelog.gz
    COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh ${REEL_MANUAL_PAGE}
            ${REEL_PACKAGE_DOC_DIR}/reelwright-converter.1.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/assets/doc/changelog ${REEL_MANUAL_PAGE}
    COMMENT "Compressing the changelog and the manual page"
    VERBATIM)
add_custom_target(reel_package_doc ALL
    DEPENDS ${REEL_PACKAGE_DOC_DIR}/changelog.gz ${REEL_PACKAGE_DOC_DIR}/reelwright-converter.1.gz)
install(FILES ${CMAKE_SOURCE_DIR}/assets/doc/copyright ${REEL_PACKAGE_DOC_DIR}/changelog.gz
        DESTINATION share/doc/reelwright-converter)
install(FILES ${REEL_PACKAGE_DOC_DIR}/reelwright-converter.1.gz DESTINATION share/man/man1)
install(FILES ${CMAKE_SOURCE_DIR}/assets/lintian/reelwright-converter
        DESTINATION share/lintian/overrides)

set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/InstalledSize.cmake)

include(CPack)
