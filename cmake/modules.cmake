# ostrel_add_module(<name>
#     OUTPUT <file name> EXT <.dlt|.dlo|.dlv|.dlu>
#     SOURCES <sources of the module's core> RC <resource script>
#     [ENGINE]                links ostrelcore.dll
#     [AUTODEFER]             exports CanAutoDefer
#     [AUTODEFER_DECORATED]   exports CanAutoDefer under its C++ name only
#     [NO_STRINGS]            the module has no GetString
#     [STRING_BUFFER <n>])    GetString's buffer size (256 by default)
# Makes <name>_core (a static library of everything but the module entry), <name>_res (the
# compiled resources) and the module <name> in build/bin/plugins, and adds <name> to the global
# property OSTREL_MODULES.
set(OSTREL_SUPPORT_DIR ${CMAKE_SOURCE_DIR}/support)

# The resource compiler reports no dependencies: every file a resource script reaches through a
# quoted #include or a BITMAP, ICON or CURSOR line becomes a dependency of the script, and the
# scripts themselves re-run the configuration when they change (a new include is then seen).
function(ostrel_rc_depends rc)
  get_filename_component(rc ${rc} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set(pending ${rc})
  set(seen "")
  set(depends "")
  while(pending)
    list(POP_FRONT pending file)
    if(file IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${file})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    get_filename_component(dir ${file} DIRECTORY)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"|[ \t](BITMAP|ICON|CURSOR)[ \t]+\"")
    foreach(line IN LISTS lines)
      string(REGEX MATCH "\"([^\"]+)\"" quoted "${line}")
      set(name ${CMAKE_MATCH_1})
      set(found "")
      foreach(base ${dir} ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_SOURCE_DIR})
        if(NOT found AND EXISTS ${base}/${name} AND NOT IS_DIRECTORY ${base}/${name})
          get_filename_component(found ${base}/${name} ABSOLUTE)
        endif()
      endforeach()
      if(found)
        list(APPEND depends ${found})
        if(found MATCHES "\\.(rc|h)$")
          list(APPEND pending ${found})
        endif()
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES depends)
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${depends})
endfunction()

function(ostrel_add_module name)
  cmake_parse_arguments(M "ENGINE;AUTODEFER;AUTODEFER_DECORATED;NO_STRINGS" "OUTPUT;EXT;RC;STRING_BUFFER"
                        "SOURCES" ${ARGN})
  set(core_sources ${M_SOURCES} ${OSTREL_SUPPORT_DIR}/module_handle.cpp)
  if(NOT M_NO_STRINGS)
    list(APPEND core_sources ${OSTREL_SUPPORT_DIR}/module_strings.cpp)
  endif()
  add_library(${name}_core STATIC ${core_sources})
  target_include_directories(${name}_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name}_core PUBLIC host ostrel_support)
  if(M_ENGINE)
    target_link_libraries(${name}_core PUBLIC ostrelcore)
  endif()
  if(M_STRING_BUFFER)
    target_compile_definitions(${name}_core PRIVATE OSTREL_STRING_BUFFER=${M_STRING_BUFFER})
  endif()

  add_library(${name}_res OBJECT ${M_RC})
  ostrel_rc_depends(${M_RC})
  target_include_directories(${name}_res PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})

  set(entry ${OSTREL_SUPPORT_DIR}/module_entry.cpp)
  if(M_AUTODEFER)
    list(APPEND entry ${OSTREL_SUPPORT_DIR}/module_autodefer.cpp)
  elseif(M_AUTODEFER_DECORATED)
    list(APPEND entry ${OSTREL_SUPPORT_DIR}/module_autodefer_decorated.cpp)
  endif()
  add_library(${name} SHARED ${entry} $<TARGET_OBJECTS:${name}_res>)
  target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}_core>" host ostrel_support)
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${M_OUTPUT} SUFFIX ${M_EXT}
                        RUNTIME_OUTPUT_DIRECTORY ${OSTREL_PLUGIN_DIR})
  # Tests that load every module of the plug-in folder depend on this list.
  set_property(GLOBAL APPEND PROPERTY OSTREL_MODULES ${name})
endfunction()

# ostrel_add_test(<name> SOURCES <sources> [MODULE <module>] [RC <extra resource scripts>]
#                 [LIBS <libraries>] [DEPENDS <targets built first>])
# One GoogleTest executable run by ctest under Wine. With MODULE it links the module's core
# and compiled resources, white-box.
function(ostrel_add_test name)
  cmake_parse_arguments(T "" "MODULE" "SOURCES;RC;LIBS;DEPENDS" ${ARGN})
  set(objects)
  if(T_MODULE)
    set(objects $<TARGET_OBJECTS:${T_MODULE}_res>)
  endif()
  # Every test ends at once with a message when it faults, rather than waiting on Wine's debugger.
  add_executable(${name} ${T_SOURCES} ${T_RC} ${objects} ${CMAKE_SOURCE_DIR}/tests/common/crash_exit.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_SOURCE_DIR})
  if(T_MODULE)
    target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${T_MODULE}_core>")
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} host GTest::gmock GTest::gtest_main)
  if(T_DEPENDS)
    add_dependencies(${name} ${T_DEPENDS})
  endif()
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${OSTREL_BIN_DIR})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
endfunction()

# ostrel_add_bench(<name> SOURCES <sources> [MODULE <module>] [LIBS <libraries>])
# A Google Benchmark executable bench_<name>.exe; not run by the tests.
function(ostrel_add_bench name)
  cmake_parse_arguments(B "" "MODULE" "SOURCES;LIBS" ${ARGN})
  if(NOT TARGET benchmark::benchmark)
    message(WARNING "Google Benchmark sources missing: bench_${name} not built (run tools/setup)")
    return()
  endif()
  add_executable(bench_${name} ${B_SOURCES})
  target_include_directories(bench_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_SOURCE_DIR})
  if(B_MODULE)
    target_link_libraries(bench_${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${B_MODULE}_core>")
  endif()
  target_link_libraries(bench_${name} PRIVATE ${B_LIBS} host benchmark::benchmark benchmark::benchmark_main)
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt.
function(ostrel_add_subfolders)
  file(GLOB folders LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(folder ${folders})
    if(EXISTS ${folder}/CMakeLists.txt)
      add_subdirectory(${folder})
    endif()
  endforeach()
endfunction()
