# cmake -DSTUB=file -DSIZE=n [-DSTRIP=strip] -P FitStub.cmake
# Strips the stub and pads it with zero bytes to exactly SIZE bytes. A stub that is larger
# stripped fails the build and is removed, so the next build links it again and fails again.
if(NOT STUB OR NOT SIZE)
  message(FATAL_ERROR "FitStub.cmake needs STUB and SIZE")
endif()

function(reject reason)
  file(REMOVE "${STUB}")
  message(FATAL_ERROR "${STUB}: ${reason}")
endfunction()

if(STRIP)
  execute_process(COMMAND "${STRIP}" --strip-all "${STUB}" RESULT_VARIABLE stripped)
  if(NOT stripped EQUAL 0)
    reject("strip failed")
  endif()
endif()

file(SIZE "${STUB}" actual)
if(actual GREATER SIZE)
  math(EXPR excess "${actual} - ${SIZE}")
  reject("the stripped stub is ${actual} bytes, ${excess} more than the ${SIZE} it must fit in")
endif()

execute_process(COMMAND truncate --size=${SIZE} "${STUB}" RESULT_VARIABLE padded)
file(SIZE "${STUB}" actual)
if(NOT padded EQUAL 0 OR NOT actual EQUAL SIZE)
  reject("padding to ${SIZE} bytes failed (${actual} bytes)")
endif()
