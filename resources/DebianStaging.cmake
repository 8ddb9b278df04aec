# SPDX-License-Identifier: MIT
# Run by CPack on each package's staging tree before it is packed. A .deb
# gets what Debian's own tools would add to what `cmake --install` installs:
# the Debian changelog, lintian's overrides, and the manual pages compressed
# as dh_compress leaves them.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(root ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})

# With the permissions of an installed file, whatever the umask.
function(stage source directory name)
  set(path ${root})
  string(REPLACE "/" ";" parts ${directory})
  foreach(part IN LISTS parts)
    string(APPEND path /${part})
    if(NOT IS_DIRECTORY ${path})
      file(MAKE_DIRECTORY ${path})
      file(CHMOD ${path} PERMISSIONS ${CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
    endif()
  endforeach()
  file(COPY_FILE ${source} ${path}/${name})
  file(CHMOD ${path}/${name} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()
stage(${CPACK_VORLOFIX_DEBIAN_CHANGELOG} share/doc/${CPACK_PACKAGE_NAME} changelog.Debian.gz)
stage(${CPACK_VORLOFIX_LINTIAN_OVERRIDES} share/lintian/overrides ${CPACK_PACKAGE_NAME})

find_program(GZIP_COMMAND gzip REQUIRED)
file(GLOB_RECURSE pages LIST_DIRECTORIES false ${root}/share/man/*)
list(FILTER pages EXCLUDE REGEX "\\.gz$")
foreach(page IN LISTS pages)
  execute_process(COMMAND ${GZIP_COMMAND} -9nf ${page} RESULT_VARIABLE status)
  if(status)
    message(FATAL_ERROR "gzip failed on ${page}: ${status}")
  endif()
endforeach()
