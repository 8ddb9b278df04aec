# Installs the build into an empty prefix and checks what a desktop needs:
# the program, its desktop entry (valid, naming that program and its icon)
# and the icon at every hicolor size.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DBINDIR=... -DDATADIR=... -DAPP_ID=...
#         [-DVALIDATE=desktop-file-validate] -P InstallLayout.cmake
cmake_minimum_required(VERSION 3.25)

set(icon_sizes 16 24 32 48 64 128 256)

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(status)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

set(entry ${PREFIX}/${DATADIR}/applications/${APP_ID}.desktop)
set(hicolor ${PREFIX}/${DATADIR}/icons/hicolor)
foreach(path ${entry} ${hicolor}/scalable/apps/${APP_ID}.svg)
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

# A theme looks an icon up by its folder's size, so a picture of another size
# there is shown scaled or not at all.
foreach(size ${icon_sizes})
  set(icon ${hicolor}/${size}x${size}/apps/${APP_ID}.png)
  if(NOT EXISTS ${icon})
    message(FATAL_ERROR "not installed: ${icon}")
  endif()
  # The PNG signature and the IHDR chunk's length and name, then its width and height.
  file(READ ${icon} head LIMIT 16 HEX)
  if(NOT head STREQUAL "89504e470d0a1a0a0000000d49484452")
    message(FATAL_ERROR "${icon} is not a PNG file")
  endif()
  file(READ ${icon} dimensions OFFSET 16 LIMIT 8 HEX)
  string(SUBSTRING "${dimensions}" 0 8 width)
  string(SUBSTRING "${dimensions}" 8 8 height)
  math(EXPR width "0x${width}")
  math(EXPR height "0x${height}")
  if(NOT width EQUAL size OR NOT height EQUAL size)
    message(FATAL_ERROR "${icon} is ${width}x${height}, not ${size}x${size}")
  endif()
endforeach()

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
