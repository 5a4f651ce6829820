include(GoogleTest)

# The tests make and remove thousands of small databases, and every commit waits until the disk
# has the data. Where a memory file system is mounted with room to spare (/dev/shm with 2 GB
# free), their temporary folders go there and nothing waits; else the system's temporary folder.
# `make test` configures before each run, so the folder is made again after a restart.
set(RB_TEST_TMPDIR "")
if(IS_DIRECTORY /dev/shm)
  execute_process(COMMAND df -Pk /dev/shm OUTPUT_VARIABLE df_out ERROR_QUIET RESULT_VARIABLE df_rc)
  if(df_rc EQUAL 0 AND df_out MATCHES "\n[^ ]+ +[0-9]+ +[0-9]+ +([0-9]+)")
    if(CMAKE_MATCH_1 GREATER 2097152)
      string(SHA1 build_id "${CMAKE_BINARY_DIR}")
      string(SUBSTRING "${build_id}" 0 12 build_id)
      set(RB_TEST_TMPDIR /dev/shm/rebar-tests-${build_id})
      file(MAKE_DIRECTORY ${RB_TEST_TMPDIR})
    endif()
  endif()
endif()
# What every test process gets in its environment.
set(RB_TEST_ENV "QT_QPA_PLATFORM=offscreen;RB_PROGRAM_DIR=${RB_PROGRAM_DIR}"
    "UBSAN_OPTIONS=print_stacktrace=1")
if(RB_TEST_TMPDIR)
  list(APPEND RB_TEST_ENV "TMPDIR=${RB_TEST_TMPDIR}")
endif()
# How many sources of a target are compiled as one (0: all of them). A test binary is one unit:
# its sources share most headers and templates. A library is cut in units of eight, so a change
# to one engine source recompiles a few of its neighbours, not the whole library.
set(RB_TEST_UNITY_BATCH 0)
set(RB_LIB_UNITY_BATCH 8)

# What each kind of target is compiled with (see docs/architecture.md, "Build"):
# - libraries, programs and benchmarks: the build type's flags (-O2 -g1), as shipped;
# - test sources and test support code: -O0 -g1, since they are compiled once and run briefly,
#   and their compile time is most of a cold build;
# - the sanitized twins of the libraries: -O0 -g1 under ASan and UBSan; the sanitizers find as
#   much unoptimised, and instrumenting optimised code doubled the twins' compile time.
# Every library and test binary is a unity build: a few sources compiled as one translation unit,
# so shared headers are parsed and shared templates instantiated once per batch. Names private
# to a source must therefore not clash with another source's of the same target.
# Test code is position-independent as a library is (-fPIC, which Qt asks of its users anyway),
# so that tests with and without Qt share the precompiled headers built with the same flags.
function(rb_test_code target)
  target_compile_options(${target} PRIVATE -O0 -g1 -fPIC)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${RB_TEST_UNITY_BATCH})
endfunction()

# Test sources share precompiled headers: GoogleTest, the standard headers most tests use and,
# for tests of windows, the common Qt headers. Parsing them was about a third of each test
# source's compile time. One small donor program per kind of flags builds each header once and
# every test target of that kind reuses it (a header built with other flags would be ignored).
set(RB_PCH_STD <string> <vector> <map> <memory> <functional> <algorithm> <sstream> <optional>)
set(RB_PCH_QT <QApplication> <QWidget> <QDialog> <QString> <QStringList> <QLineEdit>
    <QPushButton> <QTableWidget> <QLabel> <QComboBox> <QCheckBox> <QImage> <QPainter>)
function(rb_pch_donor kind out)
  set(donor rb_pch_${kind})
  set(${out} ${donor} PARENT_SCOPE)
  if(TARGET ${donor})
    return()
  endif()
  set(main ${CMAKE_BINARY_DIR}/rb_pch_donor_main.cpp)
  if(NOT EXISTS ${main})
    file(WRITE ${main} "int main() { return 0; }\n")
  endif()
  add_executable(${donor} EXCLUDE_FROM_ALL ${main})
  rb_test_code(${donor})
  set(headers ${RB_PCH_STD})
  if(kind MATCHES "gtest")
    target_link_libraries(${donor} PRIVATE GTest::gtest)
    list(PREPEND headers <gtest/gtest.h>)
  endif()
  if(kind MATCHES "qt")
    target_link_libraries(${donor} PRIVATE Qt6::Widgets)
    list(APPEND headers ${RB_PCH_QT})
  endif()
  if(kind MATCHES "san")
    rb_sanitize(${donor})
  endif()
  target_precompile_headers(${donor} PRIVATE ${headers})
  # The compiler cache would key every test source on the precompiled header's bytes, which hold
  # the build folder's path, so no other checkout could share its entries. It keys them instead
  # on this digest of what the header is built from: the headers named, the compiler, the flags
  # and the versions of the libraries whose headers it holds.
  get_target_property(options ${donor} COMPILE_OPTIONS)
  string(SHA256 digest "${kind};${headers};${options};${CMAKE_CXX_COMPILER_ID};\
${CMAKE_CXX_COMPILER_VERSION};${CMAKE_CXX_FLAGS};${CMAKE_BUILD_TYPE};\
${CMAKE_CXX_FLAGS_RELWITHDEBINFO};${GTest_VERSION};${Qt6Core_VERSION};${CMAKE_CXX_STANDARD}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${donor}.dir/cmake_pch.hxx.gch.sum
       "${digest}\n")
endfunction()

# Points a test target at the donor whose flags it has: sanitized or not, with Qt or without.
function(rb_test_pch target)
  get_target_property(kind ${target} RB_TEST_KIND)
  get_target_property(san ${target} RB_SANITIZED)
  if(san)
    set(kind ${kind}_san)
  endif()
  rb_pch_donor(${kind} donor)
  set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM ${donor})
endfunction()

# rb_library(<target> SOURCES ... LIBS ...): one static library per folder.
function(rb_library target)
  cmake_parse_arguments(A "QT" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} STATIC ${A_SOURCES})
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${RB_LIB_UNITY_BATCH})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${A_LIBS})
  if(A_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    # Moc only looks at a class moved into the folder when it runs again, and an incremental
    # build does not rerun it for a new file: when the target's list of sources changes, its
    # moc step is marked out of date.
    set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
    set(old_list "")
    if(EXISTS ${list_file})
      file(READ ${list_file} old_list)
    endif()
    if(NOT old_list STREQUAL "${A_SOURCES}")
      file(WRITE ${list_file} "${A_SOURCES}")
      file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    endif()
  endif()
endfunction()

# rb_automoc_if_needed(<target> <sources>): moc runs for a test or a program only when one of
# its sources (or the header beside it) declares a Qt meta-object. Most test binaries and program
# mains declare none, and a moc step per target cost a cold build about 8 s of processor time each.
# `make build` configures before every build, so a source that gains a Q_OBJECT is seen at once.
function(rb_automoc_if_needed target)
  foreach(src ${ARGN})
    get_filename_component(path ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(dir ${path} DIRECTORY)
    get_filename_component(stem ${path} NAME_WE)
    foreach(file ${path} ${dir}/${stem}.h)
      if(EXISTS ${file})
        file(STRINGS ${file} hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
        if(hits)
          set_target_properties(${target} PROPERTIES AUTOMOC ON)
          return()
        endif()
      endif()
    endforeach()
  endforeach()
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
    rb_automoc_if_needed(${name} ${A_SOURCES})
  endif()
  add_dependencies(${name} rb_program_dbs)
endfunction()

# rb_member_program(<Name> MAIN <src> WINDOWS <src> LIBS ... WINDOWS_LIBS ...): a member program
# as "<Name>.EXE", built from MAIN over the plain LIBS only (no Qt: a batch loads none of its
# libraries), and its window part "<Name>.ui.so" beside it, built from WINDOWS over the same
# libraries and the WINDOWS_LIBS, which the executable loads when it shows its windows
# (members/common/memberprogram.h). The window part holds its own copy of the plain code and
# exports only its entry; building the program builds both. rb_check_batch_links() fails the
# configuration when such an executable links Qt.
function(rb_member_program name)
  cmake_parse_arguments(A "" "MAIN;WINDOWS" "LIBS;WINDOWS_LIBS" ${ARGN})
  rb_program(${name} SOURCES ${A_MAIN} LIBS ${A_LIBS})
  set_target_properties(${name} PROPERTIES RB_BATCH_EXECUTABLE ON)
  set(part ${name}_windows)
  add_library(${part} MODULE ${A_WINDOWS})
  target_link_libraries(${part} PRIVATE ${A_LIBS} ${A_WINDOWS_LIBS})
  target_compile_options(${part} PRIVATE -fvisibility=hidden -fvisibility-inlines-hidden)
  target_link_options(${part} PRIVATE -Wl,--no-undefined -Wl,--exclude-libs,ALL)
  set_target_properties(${part} PROPERTIES
    PREFIX "" OUTPUT_NAME ${name} SUFFIX ".ui.so"
    LIBRARY_OUTPUT_DIRECTORY ${RB_PROGRAM_DIR})
  rb_automoc_if_needed(${part} ${A_WINDOWS})
  add_dependencies(${name} ${part})
endfunction()

# rb_test(<target> SOURCES ... LIBS ...): a GoogleTest binary registered with CTest.
# COST <n>: tests that run long (seconds each), so CTest starts them first instead of leaving
# them for the end of the run.
function(rb_test target)
  cmake_parse_arguments(A "QT" "COST" "SOURCES;LIBS" ${ARGN})
  set(cost 0)
  if(A_COST)
    set(cost ${A_COST})
  endif()
  add_executable(${target} ${A_SOURCES})
  target_link_libraries(${target} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main)
  rb_test_code(${target})
  set(kind gtest)
  if(A_QT)
    rb_automoc_if_needed(${target} ${A_SOURCES})
    set(kind gtest_qt)
  endif()
  set_target_properties(${target} PROPERTIES RB_TEST_KIND ${kind} RB_SANITIZED OFF)
  rb_test_pch(${target})
  rb_test_groups(${target} ${cost})
endfunction()

# Registers a GoogleTest program's tests with CTest in groups: the tests of one suite, at most
# RB_TEST_GROUP of them, run in one process (scripts/ctest_groups.py). Starting a test process
# (the sanitizers' set-up and the leak check at its end above all) took longer than most tests.
# The tests are listed right after linking, in parallel with the rest of the build, rather than
# one program after another when the test run starts. A test that skips itself passes within its
# group (its output says it skipped).
set(RB_TEST_GROUP 10)
find_program(RB_PYTHON3 python3 REQUIRED)
function(rb_test_groups target cost)
  set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_groups.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_groups_include.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${RB_PYTHON3} ${CMAKE_SOURCE_DIR}/scripts/ctest_groups.py $<TARGET_FILE:${target}>
            ${ctest_file} ${target} ${cost} ${RB_TEST_GROUP} ${CMAKE_CURRENT_BINARY_DIR}
    BYPRODUCTS ${ctest_file} VERBATIM)
  file(WRITE ${include_file}
       "if(EXISTS \"${ctest_file}\")\n"
       "  include(\"${ctest_file}\")\n"
       "else()\n"
       "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
  rb_discovered_tests_environment(${target})
endfunction()

# Gives every test listed from a GoogleTest binary the environment of the tests. The listing
# passes its properties on as one flat list, so an environment of several variables would
# arrive as its first variable alone (and the rest as unknown properties): the environment is
# set instead by a file CTest reads after the listing, over the list of the binary's tests.
function(rb_discovered_tests_environment target)
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake)
  file(WRITE ${file}
       "if(${target}_TESTS)\n"
       "  set_tests_properties(\${${target}_TESTS} PROPERTIES ENVIRONMENT \"${RB_TEST_ENV}\")\n"
       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()

# rb_qtest(<target> SOURCES ... LIBS ...): a Qt Test binary registered with CTest.
function(rb_qtest target)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${A_SOURCES})
  target_link_libraries(${target} PRIVATE ${A_LIBS} Qt6::Test)
  rb_test_code(${target})
  rb_automoc_if_needed(${target} ${A_SOURCES})
  set_target_properties(${target} PROPERTIES RB_TEST_KIND qt RB_SANITIZED OFF)
  rb_test_pch(${target})
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES ENVIRONMENT "${RB_TEST_ENV}")
endfunction()

# rb_bench(<target> SOURCES ... LIBS ...): a Google Benchmark binary in build/bench (not run by CTest).
function(rb_bench target)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${target} ${A_SOURCES})
  target_link_libraries(${target} PRIVATE ${A_LIBS} benchmark::benchmark benchmark::benchmark_main)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${RB_BENCH_DIR}
                        UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
endfunction()

# Engines run their tests under the address and undefined-behaviour sanitizers; the latter also
# checks conversions of reals to integers that do not fit (float-cast-overflow).
function(rb_sanitize target)
  if(RB_SANITIZE_ENGINES)
    # A finding of the undefined-behaviour sanitizer ends the test (fails it) instead of
    # scrolling past, whatever the environment it runs in.
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined,float-cast-overflow
                           -fno-sanitize-recover=undefined,float-cast-overflow
                           -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined,float-cast-overflow)
    # A sanitized test reuses the precompiled headers built with the same flags.
    get_target_property(kind ${target} RB_TEST_KIND)
    if(kind)
      set_target_properties(${target} PROPERTIES RB_SANITIZED ON)
      rb_test_pch(${target})
    endif()
  endif()
endfunction()

# rb_folder_library(<target> [QT] LIBS ...): a folder's library from every .cpp in the folder
# except program entry points (*_main.cpp, a member program's *_windows.cpp), and one test binary `<target>_tests` from every
# tests/*_test.cpp, plus benchmarks from tests/*_bench.cpp. New files need no CMake edit.
function(rb_folder_library target)
  cmake_parse_arguments(A "QT;SANITIZE" "" "LIBS;TEST_LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "_(main|windows)\\.cpp$")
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
    target_compile_options(${test_lib} PRIVATE -O0 -g1)
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cpp)
  if(tests)
    rb_test(${target}_tests ${qt} SOURCES ${tests} LIBS ${test_lib} ${A_TEST_LIBS})
    if(A_SANITIZE)
      rb_sanitize(${target}_tests)
    endif()
  endif()
  # The folder's benchmarks make one program, `<target>_bench`, built as one unity batch.
  file(GLOB benches CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_bench.cpp)
  if(benches)
    rb_bench(${target}_bench SOURCES ${benches} LIBS ${target} ${A_TEST_LIBS})
  endif()
endfunction()

# rb_check_launcher_links(): the top menu's library rb_launcher is Launchpad's alone. Fails the
# configuration when any other target links it, directly or through another library; the
# launcher's own tests and the cross-program checks (tests/e2e) may link it.
function(rb_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    rb_collect_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# rb_links_matching(<target> <regex> <out>): whether <target> links a library whose name matches
# <regex>, directly or through another library of the build.
function(rb_links_matching target regex out)
  set(seen)
  set(queue ${target})
  set(found FALSE)
  while(queue)
    list(POP_FRONT queue t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(type ${t} TYPE)
    set(deps)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${t} LINK_LIBRARIES)
      if(direct)
        list(APPEND deps ${direct})
      endif()
    endif()
    get_target_property(iface ${t} INTERFACE_LINK_LIBRARIES)
    if(iface)
      list(APPEND deps ${iface})
    endif()
    foreach(d ${deps})
      if(d MATCHES "${regex}")
        set(found TRUE)
        break()
      endif()
      if(TARGET ${d})
        get_target_property(imported ${d} IMPORTED)
        if(NOT imported)
          list(APPEND queue ${d})
        endif()
      endif()
    endforeach()
    if(found)
      break()
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(rb_check_launcher_links)
  rb_collect_targets(${CMAKE_SOURCE_DIR} targets)
  set(allowed Launchpad rb_e2e_tests rb_dialogfit_tests)
  set(users)
  foreach(t ${targets})
    if(t STREQUAL "rb_launcher" OR t MATCHES "^rb_launcher_")
      continue()
    endif()
    rb_links_matching(${t} "^rb_launcher$" links)
    if(links)
      list(APPEND users ${t})
      if(NOT t IN_LIST allowed)
        message(FATAL_ERROR "${t} links rb_launcher: only Launchpad (and the launcher's tests) may. "
                            "Move what it needs into common/*.")
      endif()
    endif()
  endforeach()
  list(JOIN users ", " text)
  message(STATUS "rb_launcher is linked by: ${text}")
endfunction()

# rb_check_batch_links(): a member program's executable (rb_member_program) links no Qt library,
# directly or through another library; its windows live in its window part.
function(rb_check_batch_links)
  rb_collect_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(t ${targets})
    get_target_property(batch ${t} RB_BATCH_EXECUTABLE)
    if(batch)
      rb_links_matching(${t} "^Qt6::" links)
      if(links)
        message(FATAL_ERROR "${t}.EXE links Qt: its windows belong in its window part "
                            "(rb_member_program WINDOWS_LIBS).")
      endif()
    endif()
  endforeach()
endfunction()
