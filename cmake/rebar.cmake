include(GoogleTest)

# rb_library(<target> SOURCES ... LIBS ...): one static library per folder.
function(rb_library target)
  cmake_parse_arguments(A "QT" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} STATIC ${A_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${A_LIBS})
  if(A_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
  endif()
endfunction()

# rb_program(<Name> SOURCES ... LIBS ...): builds "<Name>.EXE" in the program folder.
function(rb_program name)
  cmake_parse_arguments(A "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  set_target_properties(${name} PROPERTIES
    OUTPUT_NAME ${name} SUFFIX ".EXE"
    RUNTIME_OUTPUT_DIRECTORY ${RB_PROGRAM_DIR})
  if(A_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
  add_dependencies(${name} rb_program_dbs)
endfunction()

# rb_test(<target> SOURCES ... LIBS ...): a GoogleTest binary registered with CTest.
function(rb_test target)
  cmake_parse_arguments(A "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${A_SOURCES})
  target_link_libraries(${target} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main)
  if(A_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;RB_PROGRAM_DIR=${RB_PROGRAM_DIR}")
endfunction()

# rb_qtest(<target> SOURCES ... LIBS ...): a Qt Test binary registered with CTest.
function(rb_qtest target)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${A_SOURCES})
  target_link_libraries(${target} PRIVATE ${A_LIBS} Qt6::Test)
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;RB_PROGRAM_DIR=${RB_PROGRAM_DIR}")
endfunction()

# rb_bench(<target> SOURCES ... LIBS ...): a Google Benchmark binary in build/bench (not run by CTest).
function(rb_bench target)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${target} ${A_SOURCES})
  target_link_libraries(${target} PRIVATE ${A_LIBS} benchmark::benchmark benchmark::benchmark_main)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${RB_BENCH_DIR})
endfunction()

# Engines run their tests under the address and undefined-behaviour sanitizers.
function(rb_sanitize target)
  if(RB_SANITIZE_ENGINES)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# rb_folder_library(<target> [QT] LIBS ...): a folder's library from every .cpp in the folder
# except program entry points (*_main.cpp), and one test binary `<target>_tests` from every
# tests/*_test.cpp, plus benchmarks from tests/*_bench.cpp. New files need no CMake edit.
function(rb_folder_library target)
  cmake_parse_arguments(A "QT;SANITIZE" "" "LIBS;TEST_LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "_main\\.cpp$")
  set(qt)
  if(A_QT)
    set(qt QT)
  endif()
  if(NOT srcs)
    # A folder whose sources are still to come: an interface library keeps dependents linking.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${A_LIBS})
    return()
  endif()
  rb_library(${target} ${qt} SOURCES ${srcs} LIBS ${A_LIBS})
  # Programs and benchmarks link the library as shipped. With SANITIZE, the folder's tests link a
  # twin built from the same sources under the address and undefined-behaviour sanitizers.
  set(test_lib ${target})
  if(A_SANITIZE AND RB_SANITIZE_ENGINES)
    set(test_lib ${target}_san)
    rb_library(${test_lib} ${qt} SOURCES ${srcs} LIBS ${A_LIBS})
    rb_sanitize(${test_lib})
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cpp)
  if(tests)
    rb_test(${target}_tests ${qt} SOURCES ${tests} LIBS ${test_lib} ${A_TEST_LIBS})
    if(A_SANITIZE)
      rb_sanitize(${target}_tests)
    endif()
  endif()
  file(GLOB benches CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_bench.cpp)
  foreach(b ${benches})
    get_filename_component(name ${b} NAME_WE)
    rb_bench(${target}_${name} SOURCES ${b} LIBS ${target} ${A_TEST_LIBS})
  endforeach()
endfunction()
