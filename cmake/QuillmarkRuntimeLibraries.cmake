# qm_runtime_library(PREFIX FILE): a system library we load on first use
# (SystemLibrary.h) rather than link. Sets ${PREFIX}_SONAME to the soname
# of FILE, the library the headers came with (so the one loaded has their
# ABI), and adds the Debian package that holds it to the global property
# QM_RUNTIME_PACKAGES: dpkg-shlibdeps sees only linked libraries, so the
# package lists these itself (QuillmarkInstall.cmake).
function(qm_runtime_library prefix file)
  get_filename_component(real "${file}" REALPATH)
  execute_process(COMMAND readelf -d "${real}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed
                  ERROR_QUIET)
  string(REGEX MATCH "Library soname: \\[([^]]+)\\]" found "${dynamic}")
  if(failed OR NOT found)
    message(FATAL_ERROR "${file}: no soname found with readelf")
  endif()
  set(${prefix}_SONAME "${CMAKE_MATCH_1}" PARENT_SCOPE)
  execute_process(COMMAND dpkg-query -S "${real}" OUTPUT_VARIABLE owner RESULT_VARIABLE unowned
                  ERROR_QUIET)
  if(NOT unowned AND owner MATCHES "^([^:, ]+)")
    set_property(GLOBAL APPEND PROPERTY QM_RUNTIME_PACKAGES "${CMAKE_MATCH_1}")
  endif()
endfunction()
