# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package (scripts/package): the installed files under /usr, depending on the Debian packages of
# the libraries the programs link (found by dpkg-shlibdeps: Qt, SQLite, PCRE2, ICU, libpq5 for the alliance
# archive) and, by name, on what Qt loads at run time without linking it: the platform plugins and Qt's own
# Russian texts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME talvir)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Talvir developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "archive of espionage reports for a browser space strategy game")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Talvir keeps the espionage reports of a browser-based space strategy game.\n"
    "It cuts a pasted message page into single reports, stores them in a local\n"
    "archive and browses them by time, coordinates or flight distance, player\n"
    "or mark, with a flight calculator. The user interface is Russian.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Talvir developers <talvir@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, libmdb3")
include(CPack)
