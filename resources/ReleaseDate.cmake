# SPDX-License-Identifier: MIT
# Sets VORLOFIX_RELEASE_DATE (YYYY-MM-DD) from the heading of PROJECT_VERSION
# in CHANGELOG.md, so that every file dating the release agrees with it and
# a version without its changelog entry does not configure.
function(vorlofix_read_release_date)
  set(changelog ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
  string(REPLACE "." "\\." version ${PROJECT_VERSION})
  file(STRINGS ${changelog} heading
       REGEX "^## \\[${version}\\] - [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
  if(NOT heading)
    message(FATAL_ERROR "CHANGELOG.md has no heading \"## [${PROJECT_VERSION}] - YYYY-MM-DD\"")
  endif()
  string(REGEX REPLACE ".* - " "" date "${heading}")
  set(VORLOFIX_RELEASE_DATE ${date} PARENT_SCOPE)
endfunction()
vorlofix_read_release_date()
