# Warnings on for every target of the project; third-party headers come in as system headers.
add_library(kerbo_warnings INTERFACE)
target_compile_options(kerbo_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wconversion -Wformat=2
  -Wimplicit-fallthrough)
option(KERBO_WERROR "Treat warnings as errors" ON)
if(KERBO_WERROR)
  target_compile_options(kerbo_warnings INTERFACE -Werror)
endif()
