# Cross-compiling the Windows deliverables for i686 with MinGW-w64 (posix threads).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# The tests execute the 32-bit build under 32-bit Wine where this machine runs
# 32-bit code; elsewhere only the static checks run for it.
execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../scripts/runs-32bit-code RESULT_VARIABLE GLISSADE_NO_32BIT_CODE)
if(GLISSADE_NO_32BIT_CODE EQUAL 0)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine32-run)
endif()
