# Source lists are globbed so that a new class file pair needs no edit here.
# CONFIGURE_DEPENDS re-runs the glob at build time when files come or go.

# Precompiled headers. Most of a compile was spent parsing the same standard
# library headers, and in a test file GoogleTest's and GoogleMock's too. Each
# set is compiled once, by a target of its own, and every library, test and
# fuzz program reuses it (-include, so a source still names what it uses).
# Only system headers go in: a change to one of ours rebuilds just the files
# that include it, and the precompiled header holds no path of the tree.
set(DOVRIN_PCH_STD <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <cstring>
                   <functional> <list> <map> <memory> <mutex> <optional> <ostream> <set> <string>
                   <string_view> <unordered_map> <utility> <variant> <vector>)
function(dovrin_pch_host name)
  set(source ${CMAKE_BINARY_DIR}/generated/pch/${name}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// Compiles the precompiled header of ${name}; nothing else.\n")
  endif()
  add_library(${name} OBJECT ${source})
  target_precompile_headers(${name} PRIVATE ${ARGN})
  # GLib's compile flags bring -pthread (so _REENTRANT) to everything above
  # the GUI library; a precompiled header serves only compiles whose macros
  # match its own, so the header and all its users compile with it.
  target_compile_options(${name} PRIVATE -pthread)
endfunction()
dovrin_pch_host(dovrin_pch ${DOVRIN_PCH_STD})

# dovrin_use_pch(<target> [host]): <target> compiles against the host's
# precompiled header (default: the standard library's).
function(dovrin_use_pch target)
  set(host dovrin_pch)
  if(ARGC GREATER 1)
    set(host ${ARGV1})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${host})
  target_compile_options(${target} PRIVATE -pthread)
endfunction()

# dovrin_pch_with_flags(<host> <library> <target>...): the targets, which
# compile with <library>'s flags, reuse <host>, the standard library's
# precompiled header built with those flags as well. Only under clang: it
# takes a precompiled header only where the target options as written match
# its own, and GTK's flags name some (-mfpmath=sse -msse -msse2). gcc judges
# by the options in effect, which those do not change on x86-64, so there
# the targets keep sharing the one header and no other is compiled.
function(dovrin_pch_with_flags host library)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  dovrin_pch_host(${host} ${DOVRIN_PCH_STD})
  target_link_libraries(${host} PRIVATE ${library})
  set_target_properties(${ARGN} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM ${host})
endfunction()

# dovrin_library(<name> <folder> [deps...] [EXCLUDE file...] [NESTED folder...])
# Builds the folder's .cpp files, sub-folders included, into a static library;
# NESTED names sub-folders that are libraries of their own. A folder without
# sources yet becomes an interface library so dependants can already name it.
function(dovrin_library name dir)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;NESTED" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${dir}/${ex})
  endforeach()
  foreach(nested IN LISTS ARG_NESTED)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${dir}/${nested}/")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    dovrin_use_pch(${name})
    target_link_libraries(${name} PUBLIC ${ARG_UNPARSED_ARGUMENTS})
    if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/libraries.cmake)
      include(${CMAKE_SOURCE_DIR}/${dir}/libraries.cmake)
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_UNPARSED_ARGUMENTS})
  endif()
endfunction()

# dovrin_inner_layers(<library> <folder>...): the order of the sub-folders
# of a library, lowest first; each includes only itself and those before it
# (tools/check-includes.sh reads it). Nothing to build.
function(dovrin_inner_layers)
endfunction()

# Only the test files that name the build or source folder get them, so the
# other files compile alike in every clone (and ccache can share them).
function(dovrin_name_folders)
  foreach(src IN LISTS ARGN)
    file(STRINGS ${src} named REGEX "DOVRIN_(BINARY|SOURCE)_DIR" LIMIT_COUNT 1)
    if(named)
      set_property(SOURCE ${src} APPEND PROPERTY COMPILE_DEFINITIONS DOVRIN_BINARY_DIR="${CMAKE_BINARY_DIR}"
                                                                  DOVRIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    endif()
  endforeach()
endfunction()

# dovrin_test_helpers(<name> <library> <file>...): helpers of one test folder
# that test programs of other folders use as well (an in-process stand-in,
# a process launcher), compiled once into the object library <name> linking
# <library>. The program of the helpers' own folder links it like the
# others; declare it before the dovrin_tests of that folder.
function(dovrin_test_helpers name lib)
  list(TRANSFORM ARGN PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE files)
  add_library(${name} OBJECT ${files})
  target_link_libraries(${name} PUBLIC ${lib} GTest::gtest GTest::gmock Threads::Threads)
  dovrin_use_pch(${name} dovrin_test_pch)
  dovrin_name_folders(${files})
  set_property(GLOBAL APPEND PROPERTY DOVRIN_TEST_HELPERS ${name})
endfunction()

# dovrin_tests(<library> <folder> [NESTED folder...]): one test program per
# folder (sub-folders included, except NESTED ones that have their own), every
# test registered with CTest by name.
function(dovrin_tests lib dir)
  cmake_parse_arguments(ARG "" "" "NESTED" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  foreach(nested IN LISTS ARG_NESTED)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${dir}/${nested}/")
  endforeach()
  # The folder's shared helpers come from their object library.
  set(helpers)
  get_property(all_helpers GLOBAL PROPERTY DOVRIN_TEST_HELPERS)
  foreach(helper IN LISTS all_helpers)
    get_target_property(files ${helper} SOURCES)
    foreach(file IN LISTS files)
      if(file IN_LIST sources)
        list(REMOVE_ITEM sources ${file})
        list(APPEND helpers ${helper})
      endif()
    endforeach()
  endforeach()
  if(NOT sources)
    return()
  endif()
  set(exe test_${lib})
  add_executable(${exe} ${sources})
  dovrin_use_pch(${exe} dovrin_test_pch)
  list(REMOVE_DUPLICATES helpers)
  target_link_libraries(${exe} PRIVATE ${helpers} ${lib} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  dovrin_name_folders(${sources})
  set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/tests.cmake)
    include(${CMAKE_SOURCE_DIR}/${dir}/tests.cmake)
  endif()
  # The timeout only ends a test that hangs; it measures no speed. Under the
  # sanitizers on a busy two-core machine the largest tests (a venue of
  # 1000 rooms) take more than a minute of wall time for 25 s of CPU.
  gtest_discover_tests(${exe} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# dovrin_benchmarks(<folder>): each bench_*.cpp becomes its own program.
function(dovrin_benchmarks dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/bench_*.cpp)
  foreach(src IN LISTS sources)
    get_filename_component(stem ${src} NAME_WE)
    add_executable(${stem} ${src})
    dovrin_use_pch(${stem})
    # A benchmark names what it measures in a comment line "// links: a b".
    file(STRINGS ${src} links REGEX "^// links:")
    string(REGEX REPLACE "^// links:[ ]*" "" links "${links}")
    separate_arguments(links)
    target_link_libraries(${stem} PRIVATE ${links} benchmark::benchmark Threads::Threads)
    set_target_properties(${stem} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  endforeach()
endfunction()

# dovrin_resources(<name> <folder> [deps...]): a static library made of one
# generated source holding every file below the folder (see
# cmake/EmbedResources.cmake) and its registration header, included as
# "<folder>/resourceslibrary.h". Adding a file needs no edit here.
function(dovrin_resources name dir)
  set(out ${CMAKE_BINARY_DIR}/generated/${dir})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/ResourcesLibrary.h.in ${out}/resourceslibrary.h COPYONLY)
  add_custom_command(
    OUTPUT ${out}/resourceslibrary.cpp
    COMMAND ${CMAKE_COMMAND} -DRESOURCE_DIR=${CMAKE_SOURCE_DIR}/${dir} -DOUTPUT=${out}/resourceslibrary.cpp
            -P ${CMAKE_SOURCE_DIR}/cmake/EmbedResources.cmake
    DEPENDS ${files} ${CMAKE_SOURCE_DIR}/cmake/EmbedResources.cmake
    COMMENT "Embedding resources"
    VERBATIM)
  add_library(${name} STATIC ${out}/resourceslibrary.cpp)
  target_include_directories(${name} PUBLIC ${CMAKE_BINARY_DIR}/generated ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# dovrin_fuzzers(<folder>): each fuzz_<name>.cpp is one fuzz target linking
# the libraries of its comment line "// links: a b". With DOVRIN_FUZZ (clang)
# it is a libFuzzer program (tools/fuzz.sh runs it); otherwise it is a replay
# program (support/replaydriver.cpp) that CTest runs, as the test
# fuzz.<name>, over the target's seed corpus (corpus/<name>/) and the inputs
# that once found a fault (regressions/<name>/).
function(dovrin_fuzzers dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/fuzz_*.cpp)
  if(NOT DOVRIN_FUZZ)
    add_library(fuzz_replay_driver STATIC ${CMAKE_SOURCE_DIR}/${dir}/support/replaydriver.cpp)
    target_include_directories(fuzz_replay_driver PUBLIC ${CMAKE_SOURCE_DIR})
  endif()
  foreach(src IN LISTS sources)
    get_filename_component(stem ${src} NAME_WE)
    string(REGEX REPLACE "^fuzz_" "" name ${stem})
    add_executable(${stem} ${src})
    dovrin_use_pch(${stem})
    file(STRINGS ${src} links REGEX "^// links:")
    string(REGEX REPLACE "^// links:[ ]*" "" links "${links}")
    separate_arguments(links)
    target_link_libraries(${stem} PRIVATE ${links} Threads::Threads)
    target_include_directories(${stem} PRIVATE ${CMAKE_SOURCE_DIR})
    set_target_properties(${stem} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    if(DOVRIN_FUZZ)
      target_link_options(${stem} PRIVATE -fsanitize=fuzzer)
    else()
      target_link_libraries(${stem} PRIVATE fuzz_replay_driver)
      add_test(NAME fuzz.${name} COMMAND ${stem} ${CMAKE_SOURCE_DIR}/${dir}/corpus/${name}
                                         ${CMAKE_SOURCE_DIR}/${dir}/regressions/${name})
      set_tests_properties(fuzz.${name} PROPERTIES TIMEOUT 300)
    endif()
  endforeach()
endfunction()
