# How the project compiles fast: unity builds, a fast linker, the compiler
# cache and, as an option that does not pay on the development machines,
# precompiled headers shared between targets (docs/build.md).
#
# vemo_fast_build(<target> PCH <core|gui|test_core|test_gui|none> [UNITY_BATCH <n>])
#
# <target> compiles, with VEMO_PCH, with the precompiled headers of the given set and, with
# VEMO_UNITY_BUILD, in unity batches of <n> sources (VEMO_UNITY_BATCH_SIZE
# when not given; 1: no unity build for this target, 0: one batch).
#   core       the standard library and Qt Core
#   gui        core, Qt Gui and Qt Widgets
#   test_core  core and GoogleTest
#   test_gui   gui and GoogleTest
# Every file still compiles on its own: -DVEMO_PCH=OFF -DVEMO_UNITY_BUILD=OFF
# builds without both (the CI's separate step, docs/build.md).

# Off: a cold build with them took more CPU time than without (docs/benchmarks.md).
option(VEMO_PCH "Compile with precompiled headers" OFF)
option(VEMO_UNITY_BUILD "Compile the sources of a target in unity batches" ON)
set(VEMO_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unity batch when a target gives none")
set(VEMO_LINKER "auto" CACHE STRING "Linker: auto (lld, else mold, else the default), lld, mold or default")
set_property(CACHE VEMO_LINKER PROPERTY STRINGS auto lld mold default)

# --- Order of the steps --------------------------------------------------------
# A target's moc step does not wait for the libraries it links (moc reads the
# target's own headers only): the sources of every target can compile while
# the libraries below them are still being built and linked.
set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)

# --- Compiler cache ----------------------------------------------------------
# The precompiled header is included with -include and hashed by ccache through
# -fpch-preprocess; ccache cannot see the macros inside it, hence pch_defines.
# time_macros: no source uses __DATE__ or __TIME__. include_file_mtime and
# include_file_ctime: a precompiled header made a moment before the sources
# that use it is no reason to leave them out of the cache.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
    "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime" ${CCACHE_PROGRAM})
endif()

# --- Linker ------------------------------------------------------------------
# GNU ld takes three to four times the CPU time of lld on these programs and
# libraries with their debug information (docs/build.md).
include(CheckLinkerFlag)
set(_vemo_linkers)
if(VEMO_LINKER STREQUAL "auto")
  set(_vemo_linkers lld mold)
elseif(NOT VEMO_LINKER STREQUAL "default")
  set(_vemo_linkers ${VEMO_LINKER})
endif()
foreach(_linker IN LISTS _vemo_linkers)
  check_linker_flag(CXX "-fuse-ld=${_linker}" VEMO_HAS_LINKER_${_linker})
  if(VEMO_HAS_LINKER_${_linker})
    add_link_options("-fuse-ld=${_linker}")
    message(STATUS "Linker: ${_linker}")
    break()
  endif()
endforeach()

# --- Precompiled headers -----------------------------------------------------
set(VEMO_PCH_CORE
  <algorithm> <functional> <memory> <optional> <utility> <vector>
  <QString> <QStringList> <QList> <QHash> <QSet> <QVariant> <QDate> <QDateTime>
  <QByteArray> <QObject> <QPointer> <QFile> <QFileInfo> <QDir> <QRegularExpression>
  <QScopeGuard> <QCoreApplication>)
set(VEMO_PCH_GUI ${VEMO_PCH_CORE}
  <QApplication> <QWidget> <QLabel> <QPushButton> <QLineEdit> <QComboBox> <QCheckBox>
  <QRadioButton> <QGroupBox> <QTabWidget> <QHeaderView> <QVBoxLayout> <QHBoxLayout>
  <QGridLayout> <QKeyEvent> <QEvent> <QImage> <QColor> <QFont> <QDialog> <QPlainTextEdit>
  <QTextEdit> <QTableView>)
set(VEMO_PCH_TEST <gtest/gtest.h>)

# The targets that hold the precompiled headers the others reuse. Reusing one
# needs the same compile options and the same meaning of every macro the
# headers test: all targets compile with -fPIC (Qt asks it of executables too),
# and nothing in these headers depends on a target's own definitions
# (VEMO_PACKAGE, VEMO_TEST_GUI, the Qt module macros tested by QtTest's headers
# are why those headers are left out).
function(_vemo_pch_host kind)
  set(host vemo_pch_${kind})
  set(src ${CMAKE_BINARY_DIR}/pch/${host}.cpp)
  if(NOT EXISTS ${src})
    file(WRITE ${src} "// The precompiled headers of the ${kind} targets.\n")
  endif()
  add_library(${host} OBJECT ${src})
  set_target_properties(${host} PROPERTIES AUTOMOC OFF UNITY_BUILD OFF)
  if(kind MATCHES "gui")
    target_link_libraries(${host} PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets)
    set(headers ${VEMO_PCH_GUI})
  else()
    target_link_libraries(${host} PRIVATE Qt6::Core)
    set(headers ${VEMO_PCH_CORE})
  endif()
  if(kind MATCHES "^test_")
    target_link_libraries(${host} PRIVATE GTest::gtest)
    list(APPEND headers ${VEMO_PCH_TEST})
  endif()
  target_precompile_headers(${host} PRIVATE ${headers})
endfunction()

if(VEMO_PCH)
  _vemo_pch_host(core)
  _vemo_pch_host(gui)
  if(VEMO_BUILD_TESTS)
    find_package(GTest REQUIRED)
    _vemo_pch_host(test_core)
    _vemo_pch_host(test_gui)
  endif()
endif()

function(vemo_fast_build target)
  cmake_parse_arguments(F "" "PCH;UNITY_BATCH" "" ${ARGN})
  # (A deferred call reads its arguments when it runs: the name goes in now.)
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _vemo_standalone [[${target}]])")
  if(VEMO_PCH AND F_PCH AND NOT F_PCH STREQUAL "none")
    if(NOT TARGET vemo_pch_${F_PCH})
      message(FATAL_ERROR "vemo_fast_build(${target}): no precompiled headers '${F_PCH}'")
    endif()
    target_precompile_headers(${target} REUSE_FROM vemo_pch_${F_PCH})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -fpch-preprocess)
    endif()
  endif()
  if(VEMO_UNITY_BUILD)
    set(batch ${VEMO_UNITY_BATCH_SIZE})
    if(DEFINED F_UNITY_BATCH)
      set(batch ${F_UNITY_BATCH})
    endif()
    if(NOT batch EQUAL 1)
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
      # A test's classes built on types of its file's anonymous namespace are
      # no less local for being compiled through the batch file.
      if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
      endif()
    endif()
  endif()
endfunction()

# --- Every file on its own ---------------------------------------------------
# The target vemo_standalone_check compiles each source of every target above
# alone, without precompiled headers and outside any unity batch, for its
# syntax only (-fsyntax-only: nothing is generated or linked). It finds what a
# file takes for granted from the precompiled headers or from the files
# before it in its batch. It builds the targets first (their moc files).
add_custom_target(vemo_standalone_check)

# Called at the end of the target's folder, once the target is complete and
# with the imported targets that folder found.
function(_vemo_standalone target)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  set(files)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} OUTPUT_VARIABLE file)
    if(EXISTS ${file})
      list(APPEND files ${file})
    endif()
  endforeach()
  if(NOT files)
    return()
  endif()
  set(check vemo_standalone_${target})
  add_library(${check} OBJECT EXCLUDE_FROM_ALL ${files})
  foreach(property LINK_LIBRARIES INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS)
    get_target_property(value ${target} ${property})
    if(value)
      list(REMOVE_ITEM value -fpch-preprocess -Wno-subobject-linkage)
      set_property(TARGET ${check} APPEND PROPERTY ${property} ${value})
    endif()
  endforeach()
  get_target_property(binary_dir ${target} BINARY_DIR)
  target_include_directories(${check} PRIVATE ${binary_dir}/${target}_autogen/include)
  target_compile_options(${check} PRIVATE -fsyntax-only)
  set_target_properties(${check} PROPERTIES AUTOMOC OFF UNITY_BUILD OFF CXX_COMPILER_LAUNCHER "")
  add_dependencies(${check} ${target})
  add_dependencies(vemo_standalone_check ${check})
endfunction()
