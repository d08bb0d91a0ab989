# The build's vocabulary: modules, test executables and benchmarks. It forgives nothing: a module
# folder without sources, a dependency on a `mech_*` module that is not defined (above the line that
# names it), a test folder or benchmark without the modules it exercises are configure errors, not
# a silently smaller build.
#
# Headers keep their path from src/ ("platform/core/engine.h"), but a module sees only the folders
# of the modules it depends on: each module gets an include root of its own under the build folder
# that links to its source folders, and passes it on to whoever links the module. A platform module
# that includes a game header therefore fails to compile.
set(MECH_ALL_MODULES "" CACHE INTERNAL "")
set(MECH_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/module-include)

function(mech_require_modules who)
  foreach(dep ${ARGN})
    if(dep MATCHES "^mech_" AND NOT TARGET ${dep})
      message(FATAL_ERROR "${who}: unknown module '${dep}' (modules are defined in the top CMakeLists.txt, "
                          "each before the modules that use it)")
    endif()
  endforeach()
endfunction()

# One static library from one source folder: mech_module(mech_name src/folder deps...).
function(mech_module name dir)
  mech_module_dirs(${name} "${dir}" ${ARGN})
endfunction()

# One static library from several source folders.
function(mech_module_dirs name dirs)
  set(root ${MECH_INCLUDE_ROOTS}/${name})
  set(srcs "")
  foreach(dir ${dirs})
    if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${dir})
      message(FATAL_ERROR "module ${name}: there is no folder ${dir}")
    endif()
    file(GLOB_RECURSE more CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    if(NOT more)
      message(FATAL_ERROR "module ${name}: ${dir} has no .cpp sources")
    endif()
    list(APPEND srcs ${more})
    # The folder appears in the module's root under its path from src/.
    file(RELATIVE_PATH fromSrc ${MECH_SRC} ${CMAKE_SOURCE_DIR}/${dir})
    get_filename_component(parent ${root}/${fromSrc} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    set(link ${root}/${fromSrc})
    if(IS_SYMLINK ${link})
      file(READ_SYMLINK ${link} was)
      if(NOT was STREQUAL ${CMAKE_SOURCE_DIR}/${dir})
        file(REMOVE ${link})
      endif()
    endif()
    if(NOT EXISTS ${link})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${dir} ${link} SYMBOLIC)
    endif()
  endforeach()
  mech_require_modules("module ${name}" ${ARGN})
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${root})
  target_compile_definitions(${name} PUBLIC MECH_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARGN})
  set(MECH_ALL_MODULES ${MECH_ALL_MODULES} ${name} CACHE INTERNAL "")
endfunction()

# One GoogleTest executable per test folder, run through CTest, linked against the modules it tests
# (and, through them, what those need): mech_tests(test_name folder-under-tests/ modules...).
function(mech_tests name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT srcs)
    message(FATAL_ERROR "test ${name}: tests/${dir} has no .cpp sources")
  endif()
  if(NOT ARGN)
    message(FATAL_ERROR "test ${name}: name the modules it tests")
  endif()
  mech_require_modules("test ${name}" ${ARGN})
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
    ENVIRONMENT "MECHSHIFT_DATA_DIR=${CMAKE_BINARY_DIR}/test-data")
endfunction()

# One benchmark executable from bench/NAME.cpp: mech_bench(bench_name modules...).
function(mech_bench name)
  set(src ${CMAKE_SOURCE_DIR}/bench/${name}.cpp)
  if(NOT EXISTS ${src})
    message(FATAL_ERROR "benchmark ${name}: there is no bench/${name}.cpp")
  endif()
  if(NOT ARGN)
    message(FATAL_ERROR "benchmark ${name}: name the modules it measures")
  endif()
  mech_require_modules("benchmark ${name}" ${ARGN})
  add_executable(${name} ${src})
  target_link_libraries(${name} PRIVATE ${ARGN} benchmark::benchmark benchmark::benchmark_main)
endfunction()
