# kerbo_add_test(NAME SOURCES a.cpp ... LIBS lib ...): one QtTest executable, one CTest test.
# The test runs with its own registry folder and private base, so tests never share state.
function(kerbo_add_test name)
  cmake_parse_arguments(arg "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${arg_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
  target_link_libraries(${name} PRIVATE ${arg_LIBS} Qt6::Test kerbo_warnings)
  target_compile_definitions(${name} PRIVATE
    KERBO_PROGRAM_DIR="${KERBO_PROGRAM_DIR}"
    KERBO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set(work ${CMAKE_BINARY_DIR}/tests/scratch/${name})
  file(MAKE_DIRECTORY ${work}/registry ${work}/tmp ${work}/config ${work}/data ${work}/home ${work}/run)
  # The session's runtime folder is private, as the desktop makes it. No file manager has an
  # extension of ours installed, whatever this machine has.
  file(CHMOD ${work}/run PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "KERBO_PROVA_MONDO=${work};KERBO_REGISTRY_DIR=${work}/registry;TMPDIR=${work}/tmp;XDG_CONFIG_HOME=${work}/config;XDG_DATA_HOME=${work}/data;HOME=${work}/home;XDG_RUNTIME_DIR=${work}/run;KERBO_NATIVE_EXTENSIONS_DIR=${work}/estensioni;QT_QPA_PLATFORM=offscreen"
    LABELS "${arg_LABELS}")
  if(arg_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT})
  endif()
endfunction()
