# SPDX-License-Identifier: MIT
# Installs the build into an empty prefix and checks what a desktop needs:
# the program, its desktop entry (valid, naming that program, its icon and the
# ZTQ file type), the icon at every hicolor size and the ZTQ type's definition.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DBINDIR=... -DDATADIR=... -DAPP_ID=...
#         [-DVALIDATE=desktop-file-validate] [-DUPDATE_MIME=update-mime-database]
#         -P InstallLayout.cmake
cmake_minimum_required(VERSION 3.25)

set(mime_type application/x-vorlo-ztq)
set(icon_sizes 16 24 32 48 64 128 256)

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(status)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

set(entry ${PREFIX}/${DATADIR}/applications/${APP_ID}.desktop)
set(mime_dir ${PREFIX}/${DATADIR}/mime)
set(hicolor ${PREFIX}/${DATADIR}/icons/hicolor)
foreach(path ${entry} ${mime_dir}/packages/${APP_ID}.xml ${hicolor}/scalable/apps/${APP_ID}.svg)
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
foreach(expected "Exec=VorloFix %F" "Icon=${APP_ID}" "MimeType=${mime_type};"
        "StartupWMClass=VorloFix"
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

# The desktop finds the type of a file through the database built from the
# installed definition, not through the definition itself.
if(UPDATE_MIME)
  # The prefix in XDG_DATA_DIRS only silences a note that desktops would not search it.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_DIRS=${PREFIX}/${DATADIR}
                          ${UPDATE_MIME} ${mime_dir}
                  RESULT_VARIABLE status)
  if(status)
    message(FATAL_ERROR "update-mime-database rejects ${mime_dir}: ${status}")
  endif()
  file(STRINGS ${mime_dir}/globs2 globs)
  if(NOT globs MATCHES "(^|;)[0-9]+:${mime_type}:\\*\\.ztq(;|$)")
    message(FATAL_ERROR "${mime_dir}/globs2 does not map *.ztq to ${mime_type}: ${globs}")
  endif()
endif()
