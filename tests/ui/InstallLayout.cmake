# Installs the build into an empty prefix and checks what a desktop needs:
# the program, its desktop entry (valid, naming that program and its icon)
# and the icon in the hicolor theme.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DBINDIR=... -DDATADIR=... -DAPP_ID=...
#         [-DVALIDATE=desktop-file-validate] -P InstallLayout.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(status)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

set(entry ${PREFIX}/${DATADIR}/applications/${APP_ID}.desktop)
foreach(path ${entry}
             ${PREFIX}/${DATADIR}/icons/hicolor/32x32/apps/${APP_ID}.png
             ${PREFIX}/${DATADIR}/icons/hicolor/scalable/apps/${APP_ID}.svg)
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
set(program ${PREFIX}/${BINDIR}/VorloFix)
if(NOT EXISTS ${program})
  message(FATAL_ERROR "no program at ${program}")
endif()
file(READ ${program} head LIMIT 4 HEX)
if(NOT head STREQUAL "7f454c46")
  message(FATAL_ERROR "${program} is not an ELF executable")
endif()

file(STRINGS ${entry} lines)
foreach(expected "Exec=VorloFix" "Icon=${APP_ID}"
        "Comment=This software is designed to fix the mispositioned stones in Vorlo ZTQ file.")
  if(NOT expected IN_LIST lines)
    message(FATAL_ERROR "${entry} lacks the line ${expected}")
  endif()
endforeach()

if(VALIDATE)
  execute_process(COMMAND ${VALIDATE} ${entry} RESULT_VARIABLE status)
  if(status)
    message(FATAL_ERROR "desktop-file-validate rejects ${entry}")
  endif()
endif()
