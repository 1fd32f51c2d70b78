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

set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME kerbo)
set(kerbo_program_dir ${KERBO_PROGRAM_INSTALL_DIR})
# The GTK file managers' modules, stripped of what lintian finds unneeded, as the programs are.
# They are built with the fortified calls, but every buffer size in them is known when they are
# compiled, so no call needs a check and lintian cannot see that the flag was there.
foreach(package ${KERBO_FILE_MANAGERS})
  if(DEFINED KERBO_${package}_DESTINATION)
    set(override ${kerbo_generated}/lintian/${package})
    file(WRITE ${override} "# Every buffer size is known at compile time: no call needs a fortified check.
${package}: hardening-no-fortify-functions [usr/${KERBO_${package}_DESTINATION}/${package}.so]\n")
    install(FILES ${override} DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides COMPONENT ${package})
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND ${CMAKE_STRIP} --remove-section=.comment
        \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${KERBO_${package}_DESTINATION}/${package}.so)
    endif()" COMPONENT ${package})
  endif()
endforeach()
set(kerbo_data_dir ${CMAKE_INSTALL_DATADIR}/kerbo)
# What the program folder holds that is the same on every architecture lies in <prefix>/share,
# with a link in its place: the program finds it beside itself as in the build tree.
set(kerbo_shared_files Vela guida icone newzip.dat)
set(kerbo_shared_patterns)
foreach(name ${kerbo_shared_files})
  list(APPEND kerbo_shared_patterns PATTERN ${name} EXCLUDE)
endforeach()
install(DIRECTORY ${KERBO_PROGRAM_DIR}/ DESTINATION ${kerbo_program_dir} USE_SOURCE_PERMISSIONS
        ${kerbo_shared_patterns})
install(DIRECTORY ${KERBO_PROGRAM_DIR}/Vela ${KERBO_PROGRAM_DIR}/guida ${KERBO_PROGRAM_DIR}/icone
        DESTINATION ${kerbo_data_dir})
install(FILES ${KERBO_PROGRAM_DIR}/newzip.dat DESTINATION ${kerbo_data_dir})
file(RELATIVE_PATH kerbo_data_from_program /${kerbo_program_dir} /${kerbo_data_dir})
foreach(name ${kerbo_shared_files})
  install(CODE "file(CREATE_LINK ${kerbo_data_from_program}/${name}
    \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${kerbo_program_dir}/${name} SYMBOLIC)")
endforeach()
# The prefix is read when installing: CPack installs below its own.
install(CODE "set(bindir \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR})
  file(MAKE_DIRECTORY \${bindir})
  file(CREATE_LINK ../${kerbo_program_dir}/kerbo \${bindir}/kerbo SYMBOLIC)")
# The file managers' library and the program with windows are loaded, never run: not
# executable, as Debian wants them.
foreach(library libKerboExt.so libKerboFinestre.so)
  install(CODE "file(CHMOD \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${kerbo_program_dir}/${library}
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)")
endforeach()
# A stripped install (cmake --install --strip, and the package) strips the programs, but not the
# self-extractor stub: it is stripped already and its exact length is part of its format.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  file(GLOB programs \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${kerbo_program_dir}/*)
  foreach(program \${programs})
    if(NOT IS_DIRECTORY \${program} AND NOT IS_SYMLINK \${program} AND NOT program MATCHES \"/autoestro$\")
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

# One small package per file manager, as its extension needs that file manager and Kerbo.
set(kerbo_host_dolphin dolphin)
set(kerbo_host_nautilus "nautilus (>= 43)")
set(kerbo_host_nemo nemo)
set(kerbo_host_caja caja)
set(kerbo_host_thunar thunar)
foreach(package ${KERBO_FILE_MANAGERS})
  string(REPLACE "kerbo-" "" host ${package})
  string(TOUPPER ${package} component)
  install(FILES ${kerbo_generated}/changelog.gz ${kerbo_resources}/debian/copyright
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${package})
  set(CPACK_DEBIAN_${component}_PACKAGE_NAME ${package})
  set(CPACK_DEBIAN_${component}_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_${component}_PACKAGE_DEPENDS "kerbo (= ${PROJECT_VERSION}), ${kerbo_host_${host}}")
  set(CPACK_DEBIAN_${component}_PACKAGE_ENHANCES ${host})
  # The first line is the summary.
  set(CPACK_COMPONENT_${component}_DESCRIPTION "il menu di Lumvane Kerbo in ${host}
Aggiunge il sottomenu Lumvane Kerbo al menu contestuale di file e
cartelle di ${host}: estrae, crea e sposta archivi Zip con Kerbo.")
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL kerbo ${KERBO_FILE_MANAGERS})
set(CPACK_DEBIAN_KERBO_PACKAGE_NAME kerbo)
set(CPACK_DEBIAN_KERBO_FILE_NAME DEB-DEFAULT)
set(CPACK_COMPONENT_KERBO_DESCRIPTION "gestione degli archivi Zip
Kerbo apre, estrae, crea e modifica archivi Zip, con una finestra classica
e una procedura guidata. Legge Deflate, Deflate64, bzip2, LZMA, xz, Zstandard,
la cifratura AES e gli archivi ZIP64; crea archivi autoscompattanti.")
set(CPACK_PACKAGE_NAME kerbo)
set(CPACK_PACKAGE_VENDOR Lumvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Lumvane <kerbo@lumvane.it>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.lumvane.it/")
# The libraries' packages, worked out from the programs by dpkg-shlibdeps; those the ZIP layer
# loads only when an archive needs them (zip/LoadedLibrary.h) are named here, as no program
# links them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_KERBO_PACKAGE_DEPENDS "libbz2-1.0, liblzma5, libisal2, libnettle8, libuchardet0")
# qt6-translations-l10n gives Qt's own dialogs their Italian texts.
set(CPACK_DEBIAN_KERBO_PACKAGE_RECOMMENDS "xdg-utils, shared-mime-info, mtools, qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
# The extensions start kerboext where the build said it is installed: the package puts it there.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
include(CPack)
