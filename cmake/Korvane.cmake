# Shared helpers for the project's targets.

# korvane_library(<name> [LIBS <targets...>] [OWN_UNIT <sources...>])
# One static library per folder: every .cpp/.h of the calling folder (not of
# its sub-folders, which are targets of their own) belongs to it.
# The sources are compiled in unity batches (CMAKE_UNITY_BUILD); a source whose
# file-local names (anonymous namespace, static) repeat those of another
# source of the folder is listed under OWN_UNIT and compiled alone.
function(korvane_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;OWN_UNIT" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER _sources INCLUDE REGEX "\\.cpp$|\\.h$|\\.qrc$")
  set(_cpp ${_sources})
  list(FILTER _cpp INCLUDE REGEX "\\.cpp$")
  if(NOT _cpp)
    # A folder whose sources are not written yet.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE Qt5::Core ${ARG_LIBS})
    return()
  endif()
  add_library(${name} STATIC ${_sources})
  foreach(_own IN LISTS ARG_OWN_UNIT)
    set_source_files_properties(${_own} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Qt5::Core ${ARG_LIBS})
  korvane_unity_mocs(${name})
endfunction()

# korvane_unity_mocs(<target>)
# Compiles what AUTOMOC writes for a library's headers inside one of its unity
# batches, not as mocs_compilation.cpp, a unit of its own: that unit parsed
# Qt's headers once more per library (3 to 20 s of CPU) for moc code that
# costs nearly nothing in a batch that has parsed them already.
function(korvane_unity_mocs target)
  get_target_property(_unity ${target} UNITY_BUILD)
  get_target_property(_automoc ${target} AUTOMOC)
  if(NOT _unity OR NOT _automoc)
    return()
  endif()
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
                              PROPERTIES HEADER_FILE_ONLY ON)
  set(_wrapper ${CMAKE_CURRENT_BINARY_DIR}/${target}_mocs.cpp)
  file(CONFIGURE OUTPUT ${_wrapper}
       CONTENT "// The moc outputs of ${target}, compiled in a unity batch.\n#include \"${target}_autogen/mocs_compilation.cpp\"\n")
  set_source_files_properties(${_wrapper} PROPERTIES SKIP_AUTOGEN ON)
  target_sources(${target} PRIVATE ${_wrapper})
endfunction()

# korvane_test_moc(<target> <source>)
# Runs moc on a test's own source into the <name>.moc it includes, in place of
# AUTOMOC. Given the target's include paths, moc reads the whole of Qt's
# headers for each test (about 1.5 s of CPU, more than half of it system time)
# and CMake's AUTOMOC adds a compiler run for its predefined macros and a unit
# of its own; a test's source declares only its own classes, and moc reads them
# alone in 0.03 s with the same output. The target's other sources get no moc.
function(korvane_test_moc target src)
  get_filename_component(_base ${src} NAME_WE)
  set(_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_moc)
  add_custom_command(OUTPUT ${_dir}/${_base}.moc
                     COMMAND Qt5::moc ${src} -o ${_dir}/${_base}.moc
                     DEPENDS ${src} Qt5::moc
                     COMMENT "Moc ${_base}.cpp for ${target}" VERBATIM)
  target_sources(${target} PRIVATE ${_dir}/${_base}.moc)
  target_include_directories(${target} PRIVATE ${_dir})
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()

# korvane_test_pch(<target>)
# Compiles a test that links testsupport against the tests' shared
# precompiled header (tests/CMakeLists.txt). Its sources still include what
# they use: the header only saves parsing it again.
function(korvane_test_pch target)
  if(TARGET korvane_test_pch)
    target_precompile_headers(${target} REUSE_FROM korvane_test_pch)
  endif()
endfunction()

# korvane_quiet_debug(<test> <source>)
# Debug lines stay off in the suite as they are in the program: thousands of
# them per test cost time and bury a failure's own lines in CI's log. A test
# that reads debug lines (ignores, filters or catches them) keeps them.
# korvane_test_translation(<targets...>)
# The project's Chinese word file, compiled as the program's resource is, for
# tests that show their texts in Chinese: each target waits for it and finds
# it at KORVANE_TR_QM. One file serves every test.
function(korvane_test_translation)
  set(_qm ${PROJECT_BINARY_DIR}/tests/QtKorvane_zh_CN.qm)
  if(NOT TARGET korvane_test_translation)
    find_program(KORVANE_LRELEASE NAMES lrelease-qt5 lrelease REQUIRED)
    add_custom_command(OUTPUT ${_qm}
                       COMMAND ${KORVANE_LRELEASE} -silent ${PROJECT_SOURCE_DIR}/Tr/QtKorvane_zh_CN.ts -qm ${_qm}
                       DEPENDS ${PROJECT_SOURCE_DIR}/Tr/QtKorvane_zh_CN.ts VERBATIM)
    add_custom_target(korvane_test_translation DEPENDS ${_qm})
  endif()
  foreach(_target ${ARGN})
    add_dependencies(${_target} korvane_test_translation)
    target_compile_definitions(${_target} PRIVATE KORVANE_TR_QM="${_qm}")
  endforeach()
endfunction()

function(korvane_quiet_debug test src)
  file(READ ${src} _text)
  if(NOT _text MATCHES "QtDebugMsg|setFilterRules|qInstallMessageHandler")
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION "QT_LOGGING_RULES=set:*.debug=false")
  endif()
endfunction()

# korvane_test_caches(<test>)
# Compiled QML and Mesa's compiled shaders kept in the build folder from run
# to run. Tests that give themselves a fresh home (TempDocuments) otherwise
# compiled every QML file they load, Qt's own controls included, and every
# shader of an OpenGL screen, each time they ran. The QML units are kept per
# test: the cache tells units apart by their URL, and two executables may
# carry different files under one qrc path. KORVANE_QML_CACHE names the
# folder of all of them, for a program that tests start (the start-up probe)
# to keep its own.
function(korvane_test_caches test)
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION
               "QML_DISK_CACHE_PATH=set:${PROJECT_BINARY_DIR}/test-caches/qml/${test}"
               "KORVANE_QML_CACHE=set:${PROJECT_BINARY_DIR}/test-caches/qml"
               "MESA_SHADER_CACHE_DIR=set:${PROJECT_BINARY_DIR}/test-caches/mesa")
  korvane_test_home(${test})
endfunction()

# korvane_test_home(<test>)
# A test runs with its home (HOME and the XDG folders) in the suite's
# test-home and its temporary files (TMPDIR) in the suite's test-tmp (where
# they are: below), never in the user's. A test keeps to a temporary home of its own (TempDocuments)
# and removes it: whatever it leaves in either folder fails the check that
# runs after the tests (tests/home-check.cmake, the fixture korvane_home).
# The runtime folder (XDG_RUNTIME_DIR, private to the user) is the build's
# test-runtime: Qt warns without one and makes its own in /tmp.
# Every add_test of the project goes through here (korvane_test_caches does).
# The C library's allocator is told to back its heap with huge pages
# (glibc.malloc.hugetlb=1): a test that shows screens otherwise spends about
# as much processor time again on the kernel mapping fresh 4 KiB pages one
# fault at a time. Its thresholds stay glibc's own, as the program runs with
# them. An entry whose verdict is a memory figure (a peak or resident size)
# runs with the allocator exactly as the program does, no tunable at all
# (KORVANE_MEMORY_FIGURE_TESTS): huge pages would change the very figure.
#
# The home and the temporary folder are kept in memory (a folder of its own
# per build under /dev/shm) where the machine has room there, and in the
# build folder otherwise or when KORVANE_TEST_FILES names another folder.
# The program's writer and SQLite make sure what they write is on the disk
# before they go on; on a real disk each of those syncs waits for the
# device and for every other test's syncs, which made the tests that write
# to a database often (thousands of journal syncs) wait a second or two
# alone and several beside other tests. Nothing the tests check depends on
# the device: a full disk is a small file system of its own (FullFileSystem).
set(KORVANE_TEST_FILES "" CACHE PATH
    "Folder of the tests' home and temporary files (empty: in memory where /dev/shm has room, else the build folder)")
set(_test_files ${KORVANE_TEST_FILES})
if(NOT _test_files)
  set(_test_files ${PROJECT_BINARY_DIR})
  execute_process(COMMAND df --output=fstype,avail -k /dev/shm
                  OUTPUT_VARIABLE _shm RESULT_VARIABLE _shm_status ERROR_QUIET)
  # A gibibyte: the suite holds a few dozen megabytes at its peak.
  if(_shm_status EQUAL 0 AND _shm MATCHES "tmpfs +([0-9]+)" AND CMAKE_MATCH_1 GREATER_EQUAL 1048576)
    string(MD5 _build_key "${PROJECT_BINARY_DIR}")
    string(SUBSTRING ${_build_key} 0 16 _build_key)
    set(_test_files /dev/shm/korvane-tests-${_build_key})
  endif()
endif()
set(KORVANE_TEST_HOME ${_test_files}/test-home)
set(KORVANE_TEST_TMP ${_test_files}/test-tmp)
set(KORVANE_TEST_RUNTIME ${PROJECT_BINARY_DIR}/test-runtime)
set(KORVANE_TEST_MALLOC "glibc.malloc.hugetlb=1")
# The executables whose entries judge a memory figure (an entry dealt out
# in parts is each of its parts).
set(KORVANE_MEMORY_FIGURE_TESTS tst_o_opicturefile tst_lightinggateways tst_lightingstream)
function(korvane_test_home test)
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION
               "HOME=set:${KORVANE_TEST_HOME}"
               "XDG_CONFIG_HOME=set:${KORVANE_TEST_HOME}/.config"
               "XDG_DATA_HOME=set:${KORVANE_TEST_HOME}/.local/share"
               "XDG_CACHE_HOME=set:${KORVANE_TEST_HOME}/.cache"
               "TMPDIR=set:${KORVANE_TEST_TMP}"
               "XDG_RUNTIME_DIR=set:${KORVANE_TEST_RUNTIME}")
  string(REGEX REPLACE "_part[0-9]+$" "" _executable ${test})
  if(_executable IN_LIST KORVANE_MEMORY_FIGURE_TESTS)
    # Not even a setting of the caller's shell.
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION "GLIBC_TUNABLES=unset:")
  else()
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION "GLIBC_TUNABLES=set:${KORVANE_TEST_MALLOC}")
  endif()
  set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED korvane_home)
endfunction()

# korvane_tests(LIBS <targets...> [SUPPORT])
# Every tst_*.cpp of the calling folder (but the *_robustness.cpp ones) becomes
# one Qt Test executable registered with CTest, headless.
function(korvane_tests)
  cmake_parse_arguments(ARG "" "" "LIBS;PARTS" ${ARGN})
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  # Robustness tests are built sanitized by korvane_sanitized_tests.
  list(FILTER _tests EXCLUDE REGEX "_robustness\\.cpp$")
  foreach(_src IN LISTS _tests)
    get_filename_component(_name ${_src} NAME_WE)
    add_executable(${_name} ${_src})
    korvane_test_moc(${_name} ${_src})
    korvane_test_pch(${_name})
    target_link_libraries(${_name} PRIVATE Qt5::Test testsupport ${ARG_LIBS})
    list(FIND ARG_PARTS ${_name} _at)
    if(_at EQUAL -1)
      korvane_test_entry(${_name} ${_name} ${_src})
    else()
      math(EXPR _at "${_at} + 1")
      list(GET ARG_PARTS ${_at} _count)
      korvane_test_parts(${_name} ${_name} ${_count} ${_src})
    endif()
  endforeach()
endfunction()

# korvane_test_entry(<entry> <target> <source> [<variable=value>...])
# One CTest entry running <target>, offscreen, with the given environment.
function(korvane_test_entry entry target src)
  add_test(NAME ${entry} COMMAND ${target})
  set_tests_properties(${entry} PROPERTIES
    TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=software;KORVANE_SOURCE_DIR=${PROJECT_SOURCE_DIR};KORVANE_BINARY_DIR=${PROJECT_BINARY_DIR}")
  foreach(_setting IN LISTS ARGN)
    set_property(TEST ${entry} APPEND PROPERTY ENVIRONMENT "${_setting}")
  endforeach()
  korvane_quiet_debug(${entry} ${src})
  korvane_test_caches(${entry})
endfunction()

# korvane_test_parts(<entry> <target> <count> <source> [<variable=value>...])
# A test whose every row starts the program in a child process is dealt out
# over <count> entries, <entry>_part1 to _part<count>; KORVANE_PART (k/count)
# tells each its share of the rows (ChildRuns.h). In one entry such a test
# took over 30 s on two cores, where the children cannot run side by side.
function(korvane_test_parts entry target count src)
  foreach(_k RANGE 1 ${count})
    korvane_test_entry(${entry}_part${_k} ${target} ${src} "KORVANE_PART=${_k}/${count}" ${ARGN})
    korvane_child_processes(${entry}_part${_k} ${KORVANE_CHILD_RUNS})
  endforeach()
endfunction()

# korvane_child_processes(<entry> <processors>)
# An entry that starts the real program (or its probe) in child processes,
# with an X server or not, says what it uses: CTest counts it as
# <processors> (PROCESSORS), not as one, so that at any -j the programs that
# entries run side by side fit the cores (a -j below it runs the entry
# alone). A test that starts its runs through ChildRuns starts no more at a
# time than that (KORVANE_PROCESSORS); <processors> is measured, user and
# system time over wall time of the entry run alone. Every entry that starts
# the program is declared through here.
function(korvane_child_processes entry processors)
  set_tests_properties(${entry} PROPERTIES PROCESSORS ${processors})
  set_property(TEST ${entry} APPEND PROPERTY ENVIRONMENT_MODIFICATION "KORVANE_PROCESSORS=set:${processors}")
endfunction()
# Programs at a time of a test that starts its runs through ChildRuns (the
# entries of korvane_test_parts among them): a program's start keeps about
# one processor busy, and three at a time keep the rows of one entry short.
set(KORVANE_CHILD_RUNS 3)

# korvane_sanitized_tests(SOURCES <library sources...> [LIBS <targets...>]
#                         [PARTS <test> <count>...])
# Robustness tests of the parsers of outside input (what devices, brokers and
# files send us). The given library sources are compiled again, on their own,
# into a test-only static library with AddressSanitizer and UBSan, and every
# tst_*_robustness.cpp of the calling folder is built against it with the same
# flags and registered with CTest under the label "sanitize". Only parsing
# sources belong here: each is kept free of the object model around it, so the
# sanitized build stays a few small units. A parser joins by adding its source
# (and, where it lives in another folder, a call of its own). A test named in
# PARTS is dealt out over <count> entries by its rows (KORVANE_PART, as
# korvane_test_parts).
set(KORVANE_SANITIZE_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
if(KORVANE_TSAN)
  # AddressSanitizer and ThreadSanitizer exclude each other: under the thread
  # build these tests run with its flags instead.
  set(KORVANE_SANITIZE_FLAGS "")
endif()
function(korvane_sanitized_tests)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PARTS" ${ARGN})
  get_filename_component(_folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(_lib ${_folder}_sanitized)
  add_library(${_lib} STATIC ${ARG_SOURCES})
  foreach(_src IN LISTS ARG_SOURCES)
    get_filename_component(_dir ${_src} DIRECTORY)
    target_include_directories(${_lib} PUBLIC ${_dir})
  endforeach()
  target_compile_options(${_lib} PUBLIC ${KORVANE_SANITIZE_FLAGS})
  target_link_options(${_lib} PUBLIC ${KORVANE_SANITIZE_FLAGS})
  target_link_libraries(${_lib} PUBLIC Qt5::Core ${ARG_LIBS})
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*_robustness.cpp)
  foreach(_src IN LISTS _tests)
    get_filename_component(_name ${_src} NAME_WE)
    add_executable(${_name} ${_src})
    korvane_test_moc(${_name} ${_src})
    target_link_libraries(${_name} PRIVATE ${_lib} Qt5::Test testsupport)
    list(FIND ARG_PARTS ${_name} _at)
    if(_at EQUAL -1)
      korvane_sanitized_entry(${_name} ${_name} ${_src})
    else()
      math(EXPR _at "${_at} + 1")
      list(GET ARG_PARTS ${_at} _count)
      foreach(_k RANGE 1 ${_count})
        korvane_sanitized_entry(${_name}_part${_k} ${_name} ${_src})
        set_property(TEST ${_name}_part${_k} APPEND PROPERTY ENVIRONMENT "KORVANE_PART=${_k}/${_count}")
      endforeach()
    endif()
  endforeach()
endfunction()

function(korvane_sanitized_entry entry target src)
  add_test(NAME ${entry} COMMAND ${target})
  # Leak checking stays on: these tests run without an application object
  # (QTEST_APPLESS_MAIN), so Qt leaves nothing behind at exit. A test that
  # needs one would see Qt's deliberate process-wide allocations reported
  # and must then turn it off (ASAN_OPTIONS=detect_leaks=0) for itself.
  # The parsers make and free many short strings: with the default 256 MB
  # quarantine of freed blocks every new one lands on memory out of the
  # caches, which doubled these tests' time. 16 MB still holds the blocks
  # of many thousand parses, so a use after free is caught all the same.
  # Each of those allocations also records its call stack (30 frames by
  # default) and freed pages go back to the system in madvise calls that
  # flush every core's TLB; 8 frames still name the parser that allocated,
  # and the memory of a short test need not go back before it exits.
  set_tests_properties(${entry} PROPERTIES
    LABELS sanitize
    TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;UBSAN_OPTIONS=print_stacktrace=1;ASAN_OPTIONS=quarantine_size_mb=16:malloc_context_size=8:allocator_release_to_os_interval_ms=-1")
  korvane_quiet_debug(${entry} ${src})
  korvane_test_home(${entry})
endfunction()

# korvane_xvfb_test(<name> SCREEN <WxHxD> [OPENGL | OPENGL_CHILDREN] COMMAND <command...>)
# A CTest entry that runs its command on an X server of its own
# (tests/xvfb/korvane_xvfb.cpp), off the offscreen platform. Without OPENGL it
# is drawn with Qt Quick's software renderer, and neither the server nor Qt
# sets up OpenGL for it: Mesa's start is a good part of a short test's time.
# OPENGL leaves Qt Quick's renderer to the platform (Mesa under Xvfb);
# OPENGL_CHILDREN draws the test in software, but keeps OpenGL for the
# programs it starts that ask for it. Mesa draws on one thread of its own:
# by default it starts one per core of the machine in every process, whose
# hand-offs cost a quarter more processor time on a walk's small frames and
# crowd the other entries.
# Properties set later must APPEND to ENVIRONMENT_MODIFICATION.
find_program(KORVANE_XVFB_SERVER Xvfb)
function(korvane_xvfb_test name)
  cmake_parse_arguments(ARG "OPENGL;OPENGL_CHILDREN" "SCREEN" "COMMAND" ${ARGN})
  if(ARG_OPENGL)
    set(_server)
    set(_backend "QT_QUICK_BACKEND=unset:" "LP_NUM_THREADS=set:1")
  elseif(ARG_OPENGL_CHILDREN)
    set(_server)
    set(_backend "QT_QUICK_BACKEND=set:software" "LP_NUM_THREADS=set:1")
  else()
    set(_server --no-glx)
    set(_backend "QT_QUICK_BACKEND=set:software" "QT_XCB_GL_INTEGRATION=set:none")
  endif()
  add_test(NAME ${name}
           COMMAND $<TARGET_FILE:korvane_xvfb> ${_server} -s "-screen 0 ${ARG_SCREEN}" -- ${ARG_COMMAND})
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT_MODIFICATION "QT_QPA_PLATFORM=unset:" ${_backend})
  korvane_test_caches(${name})
endfunction()

# korvane_screen_test(<name> SOURCE <file> LIBS <targets...> [OPENGL | OPENGL_CHILDREN]
#                     [DEFINITIONS <defs...>])
# A test that needs a real window: its CTest entry runs it under Xvfb, off the
# offscreen platform, and it saves its pictures in the build's screens folder.
# Without Xvfb it runs offscreen, where it skips what needs a display.
# OPENGL leaves Qt Quick's renderer to the platform (Mesa under Xvfb), for
# screens whose line strips the software renderer does not draw;
# OPENGL_CHILDREN keeps it for the programs the test starts that ask for it.
function(korvane_screen_test name)
  cmake_parse_arguments(ARG "OPENGL;OPENGL_CHILDREN" "SOURCE" "LIBS;DEFINITIONS" ${ARGN})
  add_executable(${name} ${ARG_SOURCE})
  get_filename_component(_src ${ARG_SOURCE} ABSOLUTE)
  korvane_test_moc(${name} ${_src})
  korvane_test_pch(${name})
  target_link_libraries(${name} PRIVATE Qt5::Test testsupport ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE KORVANE_SCREEN_DIR="${PROJECT_BINARY_DIR}/screens"
                             ${ARG_DEFINITIONS})
  if(KORVANE_XVFB_SERVER)
    set(_opengl)
    if(ARG_OPENGL)
      set(_opengl OPENGL)
    elseif(ARG_OPENGL_CHILDREN)
      set(_opengl OPENGL_CHILDREN)
    endif()
    korvane_xvfb_test(${name} SCREEN 1280x800x24 ${_opengl} COMMAND $<TARGET_FILE:${name}>)
    add_dependencies(${name} korvane_xvfb)
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=software")
    korvane_test_caches(${name})
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT 120)
  korvane_quiet_debug(${name} ${_src})
endfunction()
