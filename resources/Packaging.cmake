# SPDX-License-Identifier: MIT
# The packages `cpack` builds from what `cmake --install` installs: a .tar.gz,
# and a .deb where dpkg is there to build it, or for Windows a .zip and, where
# makensis is there, a per-user setup program; the licence and changelog every
# install carries; Debian's hardening of the programs in a release build.

set(CPACK_PACKAGE_NAME vorlofix)
set(CPACK_PACKAGE_VENDOR "The VorloFix authors")
set(CPACK_PACKAGE_CONTACT "The VorloFix authors <vorlofix@users.noreply.github.com>")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_GENERATOR TGZ)

if(WIN32)
  # A folder to unpack anywhere: the program with the texts beside it.
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
                ${PROJECT_SOURCE_DIR}/CHANGELOG.md
    DESTINATION .)

  # The same files installed for the current user, with a Start-menu entry,
  # "Open with" for .ztq files and an uninstaller. CPack takes the installer
  # script's template from resources/windows instead of its own, and the
  # setup program's name from CPackOptions.cmake there.
  find_program(MAKENSIS_COMMAND makensis)
  if(MAKENSIS_COMMAND)
    list(APPEND CPACK_GENERATOR NSIS)
    set(CPACK_NSIS_EXECUTABLE ${MAKENSIS_COMMAND})
  endif()
  set(CPACK_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/windows)
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/windows/CPackOptions.cmake)
  set(CPACK_NSIS_MUI_ICON ${CMAKE_CURRENT_LIST_DIR}/VorloFix.ico)
endif()

if(UNIX AND NOT APPLE)
  set(doc ${PROJECT_BINARY_DIR}/doc)
  set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
  # Compressed as Debian does it: best, with no name or time stamp in the
  # header, so that the same sources give the same package.
  find_program(GZIP_COMMAND gzip REQUIRED)
  add_custom_command(OUTPUT ${doc}/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${doc}/changelog
    COMMAND ${GZIP_COMMAND} -9nf ${doc}/changelog
    DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md
    VERBATIM)
  set(changelogs ${doc}/changelog.gz)
  # Debian's machine-readable form serves any other reader as well.
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian-copyright DESTINATION ${doc_dir} RENAME copyright)
  install(FILES ${doc}/changelog.gz DESTINATION ${doc_dir})

  find_program(DPKG_COMMAND dpkg)
  if(DPKG_COMMAND)
    list(PREPEND CPACK_GENERATOR DEB)
    set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION utils)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # CPack puts the summary, the project's description, on the first line.
    set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[
VorloFix repairs Vorlo ZTQ files. Exported files often hold stone positions
a hair off the grid the stones were placed on, such as 12.399999618530273
instead of 12.4. VorloFix snaps every such position onto the grid of mode KK
(steps 0.1 and 0.2) or mode GK (step 0.125) and writes the corrected copy
beside the input under a new numbered name, so that nothing is overwritten.
The input is only read, and files whose copy would lose or join text are
refused.

The package holds the VorloFix window, which shows every position before and
after in its log, and vorlofix-cli, which does the same on the command line.
]])

    include(${CMAKE_CURRENT_LIST_DIR}/ReleaseDate.cmake)
    # The changelog's date as dpkg reads it (RFC 5322), the day of the week
    # by Sakamoto's method.
    string(REPLACE "-" ";" date ${VORLOFIX_RELEASE_DATE})
    list(TRANSFORM date REPLACE "^0" "")
    list(GET date 0 year)
    list(GET date 1 month)
    list(GET date 2 day)
    set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
    set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    set(day_names Sun Mon Tue Wed Thu Fri Sat)
    math(EXPR index "${month} - 1")
    list(GET month_offsets ${index} offset)
    list(GET month_names ${index} month_name)
    set(y ${year})
    if(month LESS 3)
      math(EXPR y "${y} - 1")
    endif()
    math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
    list(GET day_names ${weekday} day_name)
    set(VORLOFIX_CHANGELOG_DATE "${day_name}, ${day} ${month_name} ${year} 00:00:00 +0000")
    set(VORLOFIX_DEB_VERSION ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
    configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.Debian.in ${doc}/changelog.Debian @ONLY)
    add_custom_command(OUTPUT ${doc}/changelog.Debian.gz
      COMMAND ${GZIP_COMMAND} -9nkf ${doc}/changelog.Debian
      DEPENDS ${doc}/changelog.Debian
      VERBATIM)
    list(APPEND changelogs ${doc}/changelog.Debian.gz)

    # Files only the .deb carries; the staging script puts them in.
    set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianStaging.cmake)
    set(CPACK_VORLOFIX_DEBIAN_CHANGELOG ${doc}/changelog.Debian.gz)
    set(CPACK_VORLOFIX_LINTIAN_OVERRIDES ${CMAKE_CURRENT_LIST_DIR}/vorlofix.lintian-overrides)
  endif()
  add_custom_target(vorlofix_changelogs ALL DEPENDS ${changelogs})
endif()

# The hardening of dpkg-buildflags, and binding at load time as well, for the
# ELF code the packages ship. The sanitizer build keeps its own instrumentation.
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT VORLOFIX_SANITIZE AND UNIX AND NOT APPLE
   AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  # Without the check CMake compiles position-independent code but links no PIE.
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES CXX)
  set(programs vorlofix-cli)
  set(libraries vorlofix_engine)
  if(VORLOFIX_UI)
    list(APPEND programs VorloFix)
    list(APPEND libraries vorlofix_ui)
  endif()
  foreach(target IN LISTS programs libraries)
    # Qt's own targets ask for -fPIC on the code that uses Qt; -fPIE there
    # would give the program copies of Qt's data (its class descriptions),
    # and qobject_cast would no longer know Qt's own objects. PIE comes from
    # linking with -pie.
    if(NOT target STREQUAL "VorloFix")
      set_property(TARGET ${target} PROPERTY POSITION_INDEPENDENT_CODE ON)
    endif()
    # Undefined first: some compilers define their own level already.
    target_compile_options(${target} PRIVATE
      -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2 -fstack-protector-strong
      -Wformat -Werror=format-security)
  endforeach()
  foreach(target IN LISTS programs)
    target_link_options(${target} PRIVATE -Wl,-z,relro -Wl,-z,now)
  endforeach()
  if(VORLOFIX_UI)
    target_link_options(VorloFix PRIVATE -pie)
  endif()
endif()

include(CPack)
