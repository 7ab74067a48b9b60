# GoogleTest from Debian's sources, Google Benchmark from the source package that tools/setup
# unpacks; both built with the cross compiler.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/third_party/googletest-build EXCLUDE_FROM_ALL)

set(OSTREL_BENCHMARK_SRC ${CMAKE_SOURCE_DIR}/build/third_party/benchmark)
if(EXISTS ${OSTREL_BENCHMARK_SRC}/CMakeLists.txt)
  set(BENCHMARK_ENABLE_TESTING OFF CACHE BOOL "" FORCE)
  set(BENCHMARK_ENABLE_GTEST_TESTS OFF CACHE BOOL "" FORCE)
  set(BENCHMARK_ENABLE_INSTALL OFF CACHE BOOL "" FORCE)
  set(BENCHMARK_ENABLE_WERROR OFF CACHE BOOL "" FORCE)
  set(BENCHMARK_USE_BUNDLED_GTEST OFF CACHE BOOL "" FORCE)
  # Debian's package reads no git version; this makes it take the project's own.
  set(GIT_VERSION "0.0.0")
  # Cross compiling: the feature checks cannot run their probes.
  set(HAVE_STD_REGEX ON CACHE BOOL "" FORCE)
  set(HAVE_STEADY_CLOCK ON CACHE BOOL "" FORCE)
  set(RUN_HAVE_STD_REGEX 0 CACHE STRING "" FORCE)
  set(RUN_HAVE_STEADY_CLOCK 0 CACHE STRING "" FORCE)
  add_subdirectory(${OSTREL_BENCHMARK_SRC} ${CMAKE_BINARY_DIR}/third_party/benchmark-build EXCLUDE_FROM_ALL)
  # The release flags here carry no NDEBUG; without it the library reports itself as a debug build.
  target_compile_definitions(benchmark PRIVATE NDEBUG)
  target_compile_definitions(benchmark_main PRIVATE NDEBUG)
endif()
