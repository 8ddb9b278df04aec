# SPDX-License-Identifier: MIT
# The window program's Windows resources: its icon, the description text, the
# version record and the manifest, configured with the project's version.
# Sets out_var to the resource script to compile into a target.
function(vorlofix_window_resources out_var)
  set(VORLOFIX_RESOURCES ${PROJECT_SOURCE_DIR}/resources)
  set(manifest ${CMAKE_CURRENT_BINARY_DIR}/VorloFix.manifest)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/VorloFix.rc)
  configure_file(${VORLOFIX_RESOURCES}/VorloFix.manifest.in ${manifest} @ONLY)
  configure_file(${VORLOFIX_RESOURCES}/VorloFix.rc.in ${script} @ONLY)
  # The script names the manifest rather than including it, so no dependency
  # scan sees it.
  set_source_files_properties(${script} PROPERTIES OBJECT_DEPENDS ${manifest})
  set(${out_var} ${script} PARENT_SCOPE)
endfunction()
