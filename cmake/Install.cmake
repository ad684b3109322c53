# Installs as a Debian desktop program would, and packs a .deb with CPack.
include(GNUInstallDirs)

install(TARGETS merchpane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/merchpane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/merchpane-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME merchpane.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/merchpane.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
configure_file(${PROJECT_SOURCE_DIR}/resources/merchpane.metainfo.xml.in
  ${PROJECT_BINARY_DIR}/merchpane.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/merchpane.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME merchpane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "merchpane maintainers <merchpane@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "商家客户端: desktop client for the merchant service")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Opens the merchant service in a window of its own, with downloads into\nDocuments, popups in windows of their own and a question before the\nwindow closes. Built for ${MERCHANT_ORIGIN_NORMALISED}.")
# Chinese labels in the toolkit's own dialogs, and fonts for Chinese pages.
# The fcitx5 input method reaches Qt programs only through its own module; IBus's is part of Qt.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-noto-cjk, fcitx5-frontend-qt6")
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Dependencies come from the libraries the binary links, not from a hand-written list.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
