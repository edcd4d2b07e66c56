# SPDX-License-Identifier: MIT
# Installs lcdscreen's manual page and its bash completion (component lcdscreen-docs).
include(GNUInstallDirs)
kelvor_man_page(${CMAKE_CURRENT_LIST_DIR}/lcdscreen.1 ${CMAKE_BINARY_DIR}/man/lcdscreen.1)
install(FILES ${CMAKE_BINARY_DIR}/man/lcdscreen.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT lcdscreen-docs)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/completion/lcdscreen.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME lcdscreen
        COMPONENT lcdscreen-docs)
