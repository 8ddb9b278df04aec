# SPDX-License-Identifier: MIT
# Read by cpack for each generator it runs. The setup program is named as
# such, apart from the ZIP of the same files.
if(CPACK_GENERATOR STREQUAL "NSIS")
  string(APPEND CPACK_PACKAGE_FILE_NAME -setup)
endif()
