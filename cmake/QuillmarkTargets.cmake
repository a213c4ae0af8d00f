# Helpers shared by every folder's CMakeLists.txt.

# Warnings every target of ours is built with.
function(qm_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
                                           -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
                                           -Woverloaded-virtual -Wnull-dereference -Wformat=2)
  if(QM_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Adds every immediate sub-folder that has a CMakeLists.txt, so a new
# component needs no edit in its parent folder.
function(qm_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# qm_library(NAME SOURCES ... [DEPS ...]): a static library of ours whose
# headers are included as "folder/file.h" from the source root.
function(qm_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  qm_target_defaults(${name})
endfunction()

# qm_test(NAME SOURCES ... [DEPS ...]): a GoogleTest executable registered
# with CTest test by test.
function(qm_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} qm_test_main qm_testsupport GTest::gtest GTest::gmock)
  qm_target_defaults(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QM_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# qm_shared_library(NAME SOURCES ... [DEPS ...]): a library of ours that
# stands in for a part of the operating system (the window system, the
# registry). It is one shared object per process, so the host and every
# module it loads share its state (a thread's windows and queue, the
# registry file in use), as they share the system's own libraries.
function(qm_shared_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  qm_target_defaults(${name})
endfunction()

# qm_embed_section(TARGET FILE SECTION SYMBOL): compiles FILE's bytes into
# TARGET as qm::res::SYMBOL (and SYMBOLSize) in the ELF section SECTION.
function(qm_embed_section target file section symbol)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${symbol}.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${file} -DOUTPUT=${output} -DSECTION=${section}
            -DSYMBOL=${symbol} -P ${PROJECT_SOURCE_DIR}/cmake/EmbedSection.cmake
    DEPENDS ${file} ${PROJECT_SOURCE_DIR}/cmake/EmbedSection.cmake
    COMMENT "Embedding ${file} in ${section}")
  target_sources(${target} PRIVATE ${output})
endfunction()
