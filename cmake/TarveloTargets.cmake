# Helpers shared by the subsystem folders.

# tarvelo_unity(<target>)
# Builds a library as unity files of TARVELO_UNITY_BATCH sources each. A name private to one file (an anonymous
# namespace's function, type or constant) must then be unique in its library, since any two of its
# files may share a batch.
function(tarvelo_unity target)
  set_target_properties(${target} PROPERTIES
    UNITY_BUILD ${TARVELO_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE ${TARVELO_UNITY_BATCH})
endfunction()

# tarvelo_engine_library(<subsystem> [DEPENDS libs...])
# One static library per subsystem from every .cpp/.h in src/<subsystem>/ and its feature folders
# (src/<subsystem>/<feature>/), but not from any ui/ or cli/ folder, which build elsewhere.
function(tarvelo_engine_library sub)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/(.*/)?(ui|cli)/")
  add_library(tarvelo_${sub} STATIC ${sources})
  target_include_directories(tarvelo_${sub} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(tarvelo_${sub} PUBLIC ${ARG_DEPENDS})
  tarvelo_unity(tarvelo_${sub})
endfunction()

# tarvelo_add_test(<name> SOURCES files... [LIBS libs...] [ENV VAR=value...] [TIMEOUT s]
#                  [FUNCTION_TIMEOUT s] [COST s])
# A QtTest program registered with CTest. Widgets run offscreen. The program gets
# TARVELO_TEST_DATA (the test folder's data/) and TARVELO_BINARY (the built IDE) as defines.
# Each test function has its own limit (FUNCTION_TIMEOUT, 120 s unless given): one that hangs
# ends with QtTest's message and a stack instead of CTest killing the whole program in silence.
# COST, for the few tests that run long (mostly waiting on their peers), is about how many seconds
# the test takes: CTest starts the costliest first, so that none of them starts last and runs on
# alone, which a clean tree (no timings kept from an earlier run) would otherwise do.
function(tarvelo_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT;FUNCTION_TIMEOUT;COST" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  # The code a test checks is the libraries', optimized as they ship; the test's own code (which
  # reads Qt's and QtTest's templates) compiles without optimization, a fifth to a half cheaper.
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O0>)
  # The window tests of a folder start from the Qt headers most of them read, compiled once for
  # the folder (QtTest's own defines name the folder, so a header compiled for one folder does
  # not serve another); half of a window test's compile is those headers.
  if(TARVELO_TEST_HEADERS AND "tarvelo_ui" IN_LIST ARG_LIBS)
    get_filename_component(folder "${CMAKE_CURRENT_BINARY_DIR}" NAME)
    set(headers tarvelo_window_test_headers_${folder})
    if(NOT TARGET ${headers})
      add_library(${headers} OBJECT "${PROJECT_SOURCE_DIR}/tests/WindowTestHeaders.cpp")
      target_link_libraries(${headers} PRIVATE Qt6::Test tarvelo_ui)
      target_compile_options(${headers} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O0>)
      set_target_properties(${headers} PROPERTIES AUTOMOC OFF)
      target_precompile_headers(${headers} PRIVATE "${PROJECT_SOURCE_DIR}/tests/WindowTestHeaders.h")
    endif()
    target_precompile_headers(${name} REUSE_FROM ${headers})
    # A test includes its own moc file, so the file automoc adds is empty: it need not load the
    # compiled headers (a second or two each).
    set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp"
      PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
  target_compile_definitions(${name} PRIVATE
    TARVELO_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
    TARVELO_BINARY="$<TARGET_FILE:tarvelo>")
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  if(NOT ARG_FUNCTION_TIMEOUT)
    set(ARG_FUNCTION_TIMEOUT 120)
  endif()
  math(EXPR function_ms "${ARG_FUNCTION_TIMEOUT} * 1000")
  list(APPEND ARG_ENV "QTEST_FUNCTION_TIMEOUT=${function_ms}")
  if(TARVELO_SANITIZE STREQUAL "thread")
    # Qt's libraries are not instrumented: their own locking (QtTest's watchdog) would show up
    # as races. Our code is still checked in full.
    list(APPEND ARG_ENV "TSAN_OPTIONS=ignore_noninstrumented_modules=1")
    # A peer started with QProcess would stop ThreadSanitizer (tests/TsanVforkClone.cpp says why).
    target_sources(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests/TsanVforkClone.cpp")
    target_link_libraries(${name} PRIVATE ${CMAKE_DL_LIBS})
  endif()
  if(ARG_COST)
    set_tests_properties(${name} PROPERTIES COST ${ARG_COST})
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1;${ARG_ENV}")
endfunction()

# tarvelo_packed_relocations(<target>...)
# Links programs that hold the whole of the program's code (the program, and the benches that
# measure it in their own process) with packed relative relocations: at start the loader then
# reads a few kilobytes of relocations instead of some hundreds, which stay resident as long as
# the program runs. Debian 12's lld cannot write them in the form the C library asks for; the
# system linker can, and its default layout also keeps the code the compiler marks as rarely run
# apart from the rest. The test programs keep lld, which links them faster.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=bfd;-Wl,-z,pack-relative-relocs" TARVELO_PACKED_RELOCATIONS)
function(tarvelo_packed_relocations)
  if(TARVELO_PACKED_RELOCATIONS)
    foreach(target IN LISTS ARGN)
      target_link_options(${target} PRIVATE -fuse-ld=bfd -Wl,-z,pack-relative-relocs)
    endforeach()
  endif()
endfunction()

