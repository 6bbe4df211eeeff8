# The two Debian packages (cpack in the build folder; scripts/package). Their library
# dependencies come from the binaries (dpkg-shlibdeps), the data packages are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarabel515)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tarabel 515 developers <support@tarabel515.example.org>")
set(CPACK_PACKAGE_VENDOR "The Tarabel 515 developers")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://tarabel515.example.org/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Installed with DESTDIR and the prefix /usr, so /etc lands in /etc (packaging/CMakeLists.txt).
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME tarabel515)
# Not "games": that section wants the binary in /usr/games, and ours is /usr/bin/tarabel515 as
# for any prefix; the menu files the game under Game;CardGame; all the same.
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS 
    "fonts-dejavu-core, fonts-droid-fallback, famfamfam-flag-png")
set(CPACK_COMPONENT_GAME_DESCRIPTION "two-player rummy card game
Tarabel 515 is a card game for two players with a 40-card deck (Spanish or
English suits). Lay every card into three melds, sets of equal rank or runs of
one suit, before your opponent does. Play against the computer or against a
person online through the room service of the tarabel515-server package.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME tarabel515-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "geoip-database")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_BINARY_DIR}/conffiles)
set(CPACK_COMPONENT_SERVER_DESCRIPTION "room service and leaderboards of Tarabel 515
The service Tarabel 515 games meet their online opponents through: rooms over
WebSocket, sign-in and leaderboards over HTTP, optionally several nodes
sharing one Redis. Installs a systemd unit (not enabled) and a commented
configuration file in /etc/tarabel515-server.")

include(CPack)
