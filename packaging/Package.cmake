# The Debian package of the game (`make package`, or configure with
# -DORBIT_PACKAGE=ON and run cpack): /usr/bin/orbit, the desktop entry, the
# icon at three sizes drawn by the game itself, the AppStream metadata, the man
# page and the copyright file. Runtime dependencies come from the shared
# libraries the program links (dpkg-shlibdeps) plus the fonts it reads. No
# maintainer scripts: installing writes nothing but the package's files.
option(ORBIT_PACKAGE "Generate the packaged files (icons, man page) and the install rules" OFF)

# Publishing settings: the reverse-DNS id names the desktop entry and the
# AppStream component; set them to the publisher's own before a release.
set(ORBIT_APP_ID "org.example.Orbit" CACHE STRING "AppStream id and desktop entry name (reverse DNS)")
set(ORBIT_HOMEPAGE "https://orbit.example.org/" CACHE STRING "The game's web page")
set(ORBIT_SCREENSHOT_URL "https://orbit.example.org/screenshots" CACHE STRING
    "Where docs/*-1280x720.png are published (the AppStream screenshots)")
set(ORBIT_MAINTAINER "The Orbit developers <orbit@example.org>" CACHE STRING "Debian Maintainer field")
set(ORBIT_RELEASE_DATE "2026-12-24" CACHE STRING "Date of this version's release (YYYY-MM-DD)")

if(NOT ORBIT_PACKAGE OR NOT TARGET orbit)
    return()
endif()

set(_pkg ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_CURRENT_LIST_DIR}/orbit.desktop.in ${_pkg}/${ORBIT_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/orbit.metainfo.xml.in ${_pkg}/${ORBIT_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/orbit.6.in ${_pkg}/orbit.6 @ONLY)

add_custom_command(OUTPUT ${_pkg}/orbit.6.gz
    COMMAND gzip -9 -n -c ${_pkg}/orbit.6 > ${_pkg}/orbit.6.gz
    DEPENDS ${_pkg}/orbit.6 ${CMAKE_CURRENT_LIST_DIR}/orbit.6.in
    COMMENT "Man page")
set(_icons "")
foreach(size 64 128 256)
    set(_icon ${_pkg}/icons/${size}x${size}/orbit.png)
    add_custom_command(OUTPUT ${_icon}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${_pkg}/icons/${size}x${size}
        COMMAND $<TARGET_FILE:orbit> --write-icon ${_icon} --size ${size}x${size}
        DEPENDS orbit
        COMMENT "Icon ${size}x${size} drawn by the game")
    list(APPEND _icons ${_icon})
    install(FILES ${_icon} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(orbit_package_files ALL DEPENDS ${_pkg}/orbit.6.gz ${_icons})

install(TARGETS orbit RUNTIME DESTINATION bin)
install(FILES ${_pkg}/${ORBIT_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${_pkg}/${ORBIT_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${_pkg}/orbit.6.gz DESTINATION share/man/man6)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION share/doc/orbit)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orbit)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade game: steer a worm over the surface of a giant object")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Orbit is a single-player arcade game. Your worm crawls over the outer
surface of one large object per level. Eat food to grow your tail, cut the
other worms off with your own, take swords, shrooms and digs, and reach the
level's goal before the bots do. Ten levels; mouse, touch, keyboard or
gamepad. It also runs headless, driven by an autopilot or by JSON commands.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORBIT_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ORBIT_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Used at run time but not linked, so dpkg-shlibdeps cannot see them: the
# interface's fonts, and the GL libraries SDL opens itself (GLX on X11, EGL on
# Wayland and for drawing the icon off screen).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libegl1")
# Directories the package owns must be root's and world-readable whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
include(CPack)
