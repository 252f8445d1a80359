# SPDX-FileCopyrightText: 2026 The Tikomar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs Tikomar as a desktop program (executable, menu entry, icons, metainfo) and
# describes its Debian package: `cd build && cpack` writes tikomar_<version>_<arch>.deb.
include(GNUInstallDirs)

set(TIKOMAR_APP_ID org.tikomar.Tikomar)

# Both programs: Tikomar, and tikomar-classe, the teacher's class view.
foreach(program tikomar tikomar-classe)
    # Installed next to the system's Qt, the program needs no run path of its own.
    set_target_properties(${program} PROPERTIES INSTALL_RPATH "")
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    # CPack installs stripped (CPACK_STRIP_FILES), but strip keeps the compiler's notes in
    # .comment, which nothing reads at run time: they go too, as in Debian's own packages.
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(
                COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
                COMMAND_ERROR_IS_FATAL ANY)
        endif()")
endforeach()
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${TIKOMAR_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${TIKOMAR_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The class view's own menu entry.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${TIKOMAR_APP_ID}.Classe.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon theme's sizes: the small ones as the artwork tool draws them, a ruler and the
# pointer without the lettering that would blur; the larger ones scaled at build time from the
# window's own icon, or from the logo drawn at twice its size, so they never drift apart.
qt_add_executable(tikomar-icon-sizes ${CMAKE_CURRENT_LIST_DIR}/icon_sizes.cpp)
target_link_libraries(tikomar-icon-sizes PRIVATE Qt6::Gui)
target_compile_options(tikomar-icon-sizes PRIVATE -Wall -Wextra)

set(TIKOMAR_ICON_SOURCES
    ${PROJECT_SOURCE_DIR}/resources/icons/16.png
    ${PROJECT_SOURCE_DIR}/resources/icons/24.png
    ${PROJECT_SOURCE_DIR}/resources/icons/32.png
    ${PROJECT_SOURCE_DIR}/resources/mainicon.ico
    ${PROJECT_SOURCE_DIR}/resources/logo@2x.bmp)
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
    COMMAND tikomar-icon-sizes ${TIKOMAR_ICON_FOLDER} ${TIKOMAR_ICON_SIZES} -- ${TIKOMAR_ICON_SOURCES}
    DEPENDS tikomar-icon-sizes ${TIKOMAR_ICON_SOURCES}
    COMMENT "Scaling the icon for the desktop's icon theme"
    VERBATIM)
add_custom_target(tikomar-icons ALL DEPENDS ${TIKOMAR_ICON_FILES})

# The package's documentation, as Debian lays it out: the machine-readable copyright file,
# the changelog and the manual pages, the last two compressed with gzip -9n (no name and no
# time inside, so that the same sources give the same package).
set(TIKOMAR_DOCS ${PROJECT_BINARY_DIR}/doc)
set(TIKOMAR_DOCUMENTS changelog)
foreach(program tikomar tikomar-classe)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/man/${program}.6.in
                   ${TIKOMAR_DOCS}/man/${program}.6 @ONLY)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/man/${program}.fr.6.in
                   ${TIKOMAR_DOCS}/man/fr/${program}.6 @ONLY)
    list(APPEND TIKOMAR_DOCUMENTS man/${program}.6 man/fr/${program}.6)
    install(FILES ${TIKOMAR_DOCS}/man/${program}.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
    install(FILES ${TIKOMAR_DOCS}/man/fr/${program}.6.gz
            DESTINATION ${CMAKE_INSTALL_MANDIR}/fr/man6)
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog ${TIKOMAR_DOCS}/changelog COPYONLY)
set(TIKOMAR_COMPRESSED_DOCS)
foreach(document IN LISTS TIKOMAR_DOCUMENTS)
    add_custom_command(
        OUTPUT ${TIKOMAR_DOCS}/${document}.gz
        COMMAND gzip -9nkf ${TIKOMAR_DOCS}/${document}
        DEPENDS ${TIKOMAR_DOCS}/${document}
        VERBATIM)
    list(APPEND TIKOMAR_COMPRESSED_DOCS ${TIKOMAR_DOCS}/${document}.gz)
endforeach()
add_custom_target(tikomar-docs ALL DEPENDS ${TIKOMAR_COMPRESSED_DOCS})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${TIKOMAR_DOCS}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/tikomar.lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME tikomar)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tikomar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Équipe Tikomar")
set(CPACK_PACKAGE_CONTACT "Équipe Tikomar <contact@tikomar.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "read a number on a graduated ruler / lire un nombre sur une graduation")
# Debian shows the description in lines of 80 characters at most.
set(CPACK_PACKAGE_DESCRIPTION
    "An exercise for young schoolchildren: the child reads the number under
a pointer on a graduated ruler and types it, in timed series of 80 seconds
through 16 levels. Started from the menu, Tikomar keeps each player's
level and results in ~/Eleves/TALUG1/.

Un exercice pour les jeunes élèves : l'enfant lit le nombre sous un
pointeur sur une graduation et le tape, en séries chronométrées de
80 secondes à travers 16 niveaux. Lancé depuis le menu, Tikomar garde le
niveau et les résultats de chaque joueur dans ~/Eleves/TALUG1/.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's texts are laid out for Times-like faces.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, fonts-urw-base35")
include(CPack)
