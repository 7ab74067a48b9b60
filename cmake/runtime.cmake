# The mingw C++ runtime is linked dynamically so that exceptions and RTTI cross module
# boundaries; its DLLs are copied next to the programs.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE _stdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libgcc_s_dw2-1.dll
                OUTPUT_VARIABLE _libgcc OUTPUT_STRIP_TRAILING_WHITESPACE)
find_file(_winpthread libwinpthread-1.dll PATHS /usr/i686-w64-mingw32/lib /usr/i686-w64-mingw32/bin
          NO_DEFAULT_PATH REQUIRED)
foreach(dll ${_stdcxx} ${_libgcc} ${_winpthread})
  if(NOT EXISTS ${dll})
    message(FATAL_ERROR "runtime DLL not found: ${dll}")
  endif()
  file(COPY ${dll} DESTINATION ${OSTREL_BIN_DIR})
endforeach()
