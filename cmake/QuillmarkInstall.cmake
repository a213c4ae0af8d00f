# make install (cmake --install) and make deb (CPack): the installation
# under a prefix, PREFIX/libexec/quillmark holding the programs, the add-in
# module, the libraries of ours they share and the help folder (each finds
# the others beside itself, and the module loader asks for a folder no one
# else can write), PREFIX/bin/quillmark a link to the program, the demo
# workspace in PREFIX/share/quillmark, the man page, the completions, the
# desktop file and the icon.
set(QM_INSTALL_PROGRAMS libexec/quillmark)

set(qm_installed quillmark Quillmark qm_platform_win qm_platform_registry qm_platform_signal
                 qm_standin_identity)
if(TARGET quillmark-gui)
  list(APPEND qm_installed quillmark-gui)
endif()
set_target_properties(${qm_installed} PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS ${qm_installed}
        RUNTIME DESTINATION ${QM_INSTALL_PROGRAMS}
        LIBRARY DESTINATION ${QM_INSTALL_PROGRAMS})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/res/help/Quillmark.chm DESTINATION ${QM_INSTALL_PROGRAMS})

# PREFIX/bin/quillmark: a relative link, so that the program finds its
# folder (and the module) through /proc/self/exe wherever PREFIX is.
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/packaging/bin)
file(CREATE_LINK ../${QM_INSTALL_PROGRAMS}/quillmark ${PROJECT_BINARY_DIR}/packaging/bin/quillmark
     SYMBOLIC)
install(FILES ${PROJECT_BINARY_DIR}/packaging/bin/quillmark DESTINATION bin)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/demo DESTINATION share/quillmark/examples)
install(FILES ${QM_DOCS_DIR}/quillmark.1 DESTINATION share/man/man1)
install(FILES ${QM_DOCS_DIR}/quillmark.bash DESTINATION share/bash-completion/completions
        RENAME quillmark)
install(FILES ${QM_DOCS_DIR}/_quillmark DESTINATION share/zsh/vendor-completions)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/quillmark.desktop DESTINATION share/applications)
install(FILES ${QM_ICON} DESTINATION share/icons/hicolor/128x128/apps)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmark)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quillmark developers <support@quillmark.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lists the marked lines (// NOTE: ...) of C/C++ code bases")
set(CPACK_PACKAGE_DESCRIPTION
    "Quillmark scans Visual C++ workspaces and source folders for marked comment lines\nand lists them as compiler-style lines, JSON or SARIF, through its IDE add-in.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the Debian libraries it links, from dpkg-shlibdeps
# and those it loads on first use (libcurl, libgit2), which dpkg-shlibdeps
# cannot see.
get_property(qm_runtime_packages GLOBAL PROPERTY QM_RUNTIME_PACKAGES)
list(REMOVE_DUPLICATES qm_runtime_packages)
list(JOIN qm_runtime_packages ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gdb, xdg-utils")
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
set(CPACK_STRIP_FILES ON)

include(CPack)
