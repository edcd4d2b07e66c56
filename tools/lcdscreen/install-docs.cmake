# SPDX-License-Identifier: MIT
# Installs lcdscreen's manual page and its bash completion (component lcdscreen-docs), and its script guide
# and example scripts in share/doc/lcdscreen, which the manual page and --help name.
include(GNUInstallDirs)
set(LCDSCREEN_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/lcdscreen)
set(LCDSCREEN_FULL_DOCDIR ${CMAKE_INSTALL_FULL_DATADIR}/doc/lcdscreen)
# The page names the installed guide and examples, then the version in its .TH line.
configure_file(${CMAKE_CURRENT_LIST_DIR}/lcdscreen.1 ${CMAKE_CURRENT_BINARY_DIR}/lcdscreen.1 @ONLY)
kelvor_man_page(${CMAKE_CURRENT_BINARY_DIR}/lcdscreen.1 ${CMAKE_BINARY_DIR}/man/lcdscreen.1)
install(FILES ${CMAKE_BINARY_DIR}/man/lcdscreen.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT lcdscreen-docs)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/completion/lcdscreen.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME lcdscreen
        COMPONENT lcdscreen-docs)
install(FILES ${PROJECT_SOURCE_DIR}/docs/script-language.md DESTINATION ${LCDSCREEN_DOCDIR} COMPONENT lcdscreen-docs)
install(DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/examples/ DESTINATION ${LCDSCREEN_DOCDIR}/examples
        COMPONENT lcdscreen-docs)
