# One Debian package of the installed layout: cpack -G DEB --config build/CPackConfig.cmake
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME reelwright-converter)
set(CPACK_PACKAGE_VENDOR Brindleco)
set(CPACK_PACKAGE_CONTACT "Brindleco <support@brindleco.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Convert MP4 video files to AVI")
set(CPACK_PACKAGE_DESCRIPTION "Reelwright Converter turns MP4 video files into AVI files with \
MEncoder: the video is copied unchanged and the audio becomes PCM. Files are added by the file \
dialog, by folder tree, by drag and drop or from the bundled samples.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.brindleco.com/)
# dpkg-shlibdeps names the Qt 6 libraries; the encoder is run, not linked, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS mencoder)
include(CPack)
