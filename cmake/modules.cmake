# One static library per source folder. A folder without sources yet is skipped, so
# that the tree builds at every step while modules are being added.
set(MECH_ALL_MODULES "" CACHE INTERNAL "")

function(mech_module name dir)
  mech_module_dirs(${name} "${dir}" ${ARGN})
endfunction()

# One static library from several source folders.
function(mech_module_dirs name dirs)
  set(srcs "")
  foreach(dir ${dirs})
    file(GLOB_RECURSE more CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND srcs ${more})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${MECH_SRC})
  target_compile_definitions(${name} PUBLIC MECH_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  foreach(dep ${ARGN})
    if(TARGET ${dep} OR NOT dep MATCHES "^mech_")
      target_link_libraries(${name} PUBLIC ${dep})
    endif()
  endforeach()
  set(MECH_ALL_MODULES ${MECH_ALL_MODULES} ${name} CACHE INTERNAL "")
endfunction()

# One GoogleTest executable per test folder, linked against every module, run through CTest.
function(mech_tests name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${MECH_ALL_MODULES} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
    ENVIRONMENT "MECHSHIFT_DATA_DIR=${CMAKE_BINARY_DIR}/test-data")
endfunction()

function(mech_bench name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE ${MECH_ALL_MODULES} benchmark::benchmark benchmark::benchmark_main)
endfunction()
