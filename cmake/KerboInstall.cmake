# cmake --install lays out <prefix>/lib/kerbo (the program folder as the build has it) with a
# kerbo link in <prefix>/bin, and the desktop files in <prefix>/share. CPack packs the same
# tree into a .deb.
include(GNUInstallDirs)

set(kerbo_resources ${PROJECT_SOURCE_DIR}/resources)
set(kerbo_generated ${CMAKE_BINARY_DIR}/install-files)

# Manual page and changelog go compressed, as Debian has them; -n keeps the bytes reproducible.
find_program(KERBO_GZIP gzip REQUIRED)
foreach(pair "man/kerbo.1:kerbo.1.gz" "debian/changelog:changelog.gz")
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 target)
  add_custom_command(OUTPUT ${kerbo_generated}/${target}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${kerbo_generated}
    COMMAND ${KERBO_GZIP} -9nc ${kerbo_resources}/${source} > ${kerbo_generated}/${target}
    DEPENDS ${kerbo_resources}/${source} VERBATIM)
  list(APPEND kerbo_compressed ${kerbo_generated}/${target})
endforeach()
add_custom_target(kerbo_install_files ALL DEPENDS ${kerbo_compressed})

install(DIRECTORY ${KERBO_PROGRAM_DIR}/ DESTINATION ${CMAKE_INSTALL_LIBDIR}/kerbo USE_SOURCE_PERMISSIONS)
# The prefix is read when installing: CPack installs below its own.
install(CODE "set(bindir \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR})
  file(MAKE_DIRECTORY \${bindir})
  file(CREATE_LINK ../${CMAKE_INSTALL_LIBDIR}/kerbo/kerbo \${bindir}/kerbo SYMBOLIC)")
# The file managers' library is loaded, never run: not executable, as Debian wants it.
install(CODE "file(CHMOD \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/kerbo/libKerboExt.so
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)")
# A stripped install (cmake --install --strip, and the package) strips the programs, but not the
# self-extractor stub: it is stripped already and its exact length is part of its format.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  file(GLOB programs \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/kerbo/*)
  foreach(program \${programs})
    if(NOT IS_DIRECTORY \${program} AND NOT program MATCHES \"/autoestro$\")
      file(READ \${program} magic LIMIT 4 HEX)
      if(magic STREQUAL \"7f454c46\")
        execute_process(COMMAND ${CMAKE_STRIP} --strip-unneeded --remove-section=.comment \${program})
      endif()
    endif()
  endforeach()
endif()")
install(FILES ${kerbo_resources}/desktop/kerbo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${kerbo_resources}/desktop/it.lumvane.Kerbo.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${kerbo_resources}/icons/kerbo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${kerbo_resources}/icons/48x48/kerbo.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps)
install(FILES ${kerbo_generated}/kerbo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${kerbo_generated}/changelog.gz ${kerbo_resources}/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kerbo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kerbo)
set(CPACK_PACKAGE_VENDOR Lumvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Lumvane <kerbo@lumvane.it>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "gestione degli archivi Zip")
set(CPACK_PACKAGE_DESCRIPTION "Kerbo apre, estrae, crea e modifica archivi Zip, con una finestra classica
e una procedura guidata. Legge Deflate, Deflate64, bzip2, LZMA, xz, Zstandard,
la cifratura AES e gli archivi ZIP64; crea archivi autoscompattanti.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.lumvane.it/")
# The libraries' packages, worked out from the programs by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, shared-mime-info, mtools")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
include(CPack)
