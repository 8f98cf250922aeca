# cpack -G DEB in the build folder: a Debian package of what cmake --install
# puts in place, under /usr. dpkg-shlibdeps finds the libraries the programs
# need (Qt 6 among them) and declares their packages.
set(CPACK_PACKAGE_NAME quildo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "QUILDO developers <developers@quildo.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "look words up in up to eight PDIC dictionary files at once")
# The long description in lines of at most 80 characters, as dpkg shows it.
set(CPACK_PACKAGE_DESCRIPTION "QUILDO lists the headwords that follow a typed word, taken from all its
dictionaries together, with their translations; it searches the translations
and edits one dictionary marked editable. quildo-tool does the same from a
terminal, also as JSON, and makes and checks dictionary files.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts in Japanese (context menus, the file dialog), and the
# Qt 6 module of the fcitx5 input method, through which most Japanese
# typing on Debian reaches a Qt program; IBus needs none, Qt 6 holds its
# module itself.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fcitx5-frontend-qt6")
set(CPACK_STRIP_FILES ON)
include(CPack)
