# Installs Tikomar as a desktop program (executable, menu entry, icons, metainfo) and
# describes its Debian package: `cd build && cpack` writes tikomar_<version>_<arch>.deb.
include(GNUInstallDirs)

set(TIKOMAR_APP_ID org.tikomar.Tikomar)

# Installed next to the system's Qt, the program needs no run path of its own.
set_target_properties(tikomar PROPERTIES INSTALL_RPATH "")
install(TARGETS tikomar RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${TIKOMAR_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${TIKOMAR_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The teacher's class view, installed with its own menu entry.
set_target_properties(tikomar-classe PROPERTIES INSTALL_RPATH "")
install(TARGETS tikomar-classe RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${TIKOMAR_APP_ID}.Classe.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon theme's sizes, scaled at build time from the window's own icon so they never
# drift apart from it.
qt_add_executable(tikomar-icon-sizes ${CMAKE_CURRENT_LIST_DIR}/icon_sizes.cpp)
target_link_libraries(tikomar-icon-sizes PRIVATE Qt6::Gui)
target_compile_options(tikomar-icon-sizes PRIVATE -Wall -Wextra)

set(TIKOMAR_ICON_SOURCE ${PROJECT_SOURCE_DIR}/resources/mainicon.ico)
set(TIKOMAR_ICON_FOLDER ${PROJECT_BINARY_DIR}/icons)
set(TIKOMAR_ICON_SIZES 16 24 32 48 64 128 256)
set(TIKOMAR_ICON_FILES)
foreach(size IN LISTS TIKOMAR_ICON_SIZES)
    list(APPEND TIKOMAR_ICON_FILES ${TIKOMAR_ICON_FOLDER}/${size}.png)
    install(FILES ${TIKOMAR_ICON_FOLDER}/${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${TIKOMAR_APP_ID}.png)
endforeach()
add_custom_command(
    OUTPUT ${TIKOMAR_ICON_FILES}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TIKOMAR_ICON_FOLDER}
    COMMAND tikomar-icon-sizes ${TIKOMAR_ICON_SOURCE} ${TIKOMAR_ICON_FOLDER} ${TIKOMAR_ICON_SIZES}
    DEPENDS tikomar-icon-sizes ${TIKOMAR_ICON_SOURCE}
    COMMENT "Scaling the icon for the desktop's icon theme"
    VERBATIM)
add_custom_target(tikomar-icons ALL DEPENDS ${TIKOMAR_ICON_FILES})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tikomar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Équipe Tikomar")
set(CPACK_PACKAGE_CONTACT "Équipe Tikomar <contact@tikomar.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "read a number on a graduated ruler / lire un nombre sur une graduation")
set(CPACK_PACKAGE_DESCRIPTION
    "An exercise for young schoolchildren: the child reads the number under a pointer on a
graduated ruler and types it, in timed series of 80 seconds through 16 levels.
Each player's level and results are kept in ~/Eleves/TALUG1/ when started from the menu.

Un exercice pour les jeunes élèves : l'enfant lit le nombre sous un pointeur sur une
graduation et le tape, en séries chronométrées de 80 secondes à travers 16 niveaux.
Lancé depuis le menu, il garde le niveau et les résultats de chaque joueur dans
~/Eleves/TALUG1/.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's texts are laid out for Times-like faces.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, fonts-urw-base35")
include(CPack)
