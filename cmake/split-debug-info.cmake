# Install step of the driver: the installed module is stripped of its debug
# information and symbol table, and the debug information goes to a file
# beside it, <module>.debug, which the module names in its debug link (a
# debugger given the module finds it there, and checks it by its checksum).
#   QDV_OBJCOPY, QDV_OBJDUMP   the toolchain's objcopy and objdump
#   QDV_BUILT_MODULE           the module in the build tree
#   QDV_INSTALLED_MODULE       its installed copy, stripped in place
# The debug information is taken from the build tree's module, which keeps
# it even when the copy was stripped already (cmake --install --strip).
# A module built without debug information is only stripped.
foreach(var QDV_OBJCOPY QDV_OBJDUMP QDV_BUILT_MODULE QDV_INSTALLED_MODULE)
  if(NOT ${var})
    message(FATAL_ERROR "split-debug-info: ${var} is not set (the toolchain has no objcopy or objdump?)")
  endif()
endforeach()

function(qdv_run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command} failed: ${out}${err}")
  endif()
  set(qdv_run_output "${out}" PARENT_SCOPE)
endfunction()

set(debug_file "${QDV_INSTALLED_MODULE}.debug")
qdv_run(${QDV_OBJDUMP} -h "${QDV_BUILT_MODULE}")
if(qdv_run_output MATCHES "[ \t]\\.debug_info[ \t]")
  message(STATUS "Installing: ${debug_file}")
  qdv_run(${QDV_OBJCOPY} --only-keep-debug "${QDV_BUILT_MODULE}" "${debug_file}")
  qdv_run(${QDV_OBJCOPY} --strip-all "--add-gnu-debuglink=${debug_file}" "${QDV_INSTALLED_MODULE}")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${debug_file}")
else()
  # An earlier install's debug file would describe another build.
  file(REMOVE "${debug_file}")
  qdv_run(${QDV_OBJCOPY} --strip-all "${QDV_INSTALLED_MODULE}")
endif()
message(STATUS "Stripped: ${QDV_INSTALLED_MODULE}")
