# Installing the game as a desktop program (binary, scene, menu entry, icons, AppStream
# metainfo in the freedesktop places) and the Debian package CPack makes of it.
#   cmake --install build/release --prefix DIR        cpack --config build/release/CPackConfig.cmake
include(GNUInstallDirs)

set(CHAINROLL_APP_ID "org.chainroll.Chainroll")
set(CHAINROLL_HOMEPAGE "https://chainroll.example" CACHE STRING "The game's web page (the store listing's screenshot is served from it)")
set(CHAINROLL_RELEASE_DATE "2026-12-24")
set(CHAINROLL_DESKTOP_EXEC "chainroll")

# The build folder's marker: the game finds its data relative to its own executable, and in a
# build that is the source tree (platform/app/data_folder.h). Relative, so a moved clone works.
file(RELATIVE_PATH chainroll_data_rel "${CMAKE_BINARY_DIR}" "${CMAKE_SOURCE_DIR}")
if(chainroll_data_rel STREQUAL "")
  set(chainroll_data_rel ".")
endif()
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/chainroll-data-folder" CONTENT "${chainroll_data_rel}\n")

# The icon is cut from a picture the game drew (docs/screenshot.png, a --shots frame): the
# ball and its chain, rounded, in each size the icon theme has a folder for.
set(CHAINROLL_ICON_SIZES 16 24 32 48 64 128 256)
set(CHAINROLL_ICON_SQUARE 150 430 256)  # x, y and side in the screenshot
add_executable(make_icon tools/icon/make_icon.cpp)
target_compile_options(make_icon PRIVATE ${WARN})
target_link_libraries(make_icon PRIVATE chainroll_render)
set(icon_dir "${CMAKE_BINARY_DIR}/icons")
set(icon_files)
foreach(s ${CHAINROLL_ICON_SIZES})
  list(APPEND icon_files "${icon_dir}/${s}x${s}.png")
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND make_icon "${CMAKE_SOURCE_DIR}/docs/screenshot.png" ${CHAINROLL_ICON_SQUARE} "${icon_dir}" ${CHAINROLL_ICON_SIZES}
  DEPENDS make_icon "${CMAKE_SOURCE_DIR}/docs/screenshot.png"
  COMMENT "Cutting the application icon from docs/screenshot.png")
add_custom_target(chainroll_icons ALL DEPENDS ${icon_files})

configure_file(dist/linux/chainroll.desktop.in "${CMAKE_BINARY_DIR}/dist/${CHAINROLL_APP_ID}.desktop" @ONLY)
configure_file(dist/linux/chainroll.metainfo.xml.in "${CMAKE_BINARY_DIR}/dist/${CHAINROLL_APP_ID}.metainfo.xml" @ONLY)

install(TARGETS chainroll RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY scene/ DESTINATION ${CMAKE_INSTALL_DATADIR}/chainroll/scene FILES_MATCHING PATTERN "*.json")
install(FILES "${CMAKE_BINARY_DIR}/dist/${CHAINROLL_APP_ID}.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${CMAKE_BINARY_DIR}/dist/${CHAINROLL_APP_ID}.metainfo.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(s ${CHAINROLL_ICON_SIZES})
  install(FILES "${icon_dir}/${s}x${s}.png" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${s}x${s}/apps
    RENAME ${CHAINROLL_APP_ID}.png)
endforeach()

# The Debian package. Library dependencies come from dpkg-shlibdeps where it is installed
# (dpkg-dev). Some are opened at run time and so invisible to it: OpenGL and EGL through SDL
# (GLX in an X11 window, EGL offscreen and on Wayland), the fonts through fontconfig, and
# libcurl on the first request, which is only recommended (without it the game plays offline).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME chainroll)
set(CPACK_PACKAGE_VENDOR "The Chainroll developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-finger arcade game of a ball and its chain")
set(CPACK_PACKAGE_DESCRIPTION "Your ball rolls down a track; every tap sends it to the other side.
Balls on the track join a chain behind you, obstacles burn balls off it, and
each hoop's gate opens only for a chain long enough.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Chainroll developers <developers@chainroll.example>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${CHAINROLL_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, fonts-dejavu-core, fonts-noto-color-emoji, fontconfig")
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libc6, libstdc++6, libgcc-s1, libsdl2-2.0-0,"
    " libfreetype6, libpng16-16, libbullet3.24")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcurl4")
include(CPack)
