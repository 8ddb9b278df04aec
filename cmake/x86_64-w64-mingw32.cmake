# SPDX-License-Identifier: MIT
# Cross build for 64-bit Windows with Debian's mingw-w64. The -posix compilers
# have std::thread (the default win32 thread model has not); the C++ runtime
# and winpthread are linked in, so the programs need no DLLs beside them.
# Tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# Wine maps the shared user data and its reserved ranges at fixed addresses;
# with the address space laid out at random, the kernel now and then puts a
# mapping there first, and the program ends before it starts ("failed to map
# the shared user data", exit status 1). Without randomization the layout is
# the same every time, and that one works.
find_program(SETARCH setarch)
if(SETARCH)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SETARCH} ${CMAKE_HOST_SYSTEM_PROCESSOR} --addr-no-randomize wine)
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR wine)
endif()
