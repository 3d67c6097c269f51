# vemo_add_test(<name> SOURCES <files...> LIBS <targets...> [GUI] [LABELS ...] [FIXTURES ...])
# One GoogleTest executable per suite, registered with CTest. A GUI suite gets a
# QApplication on the offscreen platform, the others a QCoreApplication; both
# keep standard paths away from the user's (Qt's test mode).
find_package(GTest REQUIRED)

function(vemo_add_test name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS;LABELS;FIXTURES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_GUI)
    target_link_libraries(${name} PRIVATE vemo_testmain_gui)
  else()
    target_link_libraries(${name} PRIVATE vemo_testmain_core)
  endif()
  if(T_GUI)
    vemo_fast_build(${name} PCH test_gui)
  else()
    vemo_fast_build(${name} PCH test_core)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # Fixtures live in data/ beside the suite.
  target_compile_definitions(${name} PRIVATE VEMO_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    TIMEOUT 600)
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
  if(T_FIXTURES)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "${T_FIXTURES}")
  endif()
endfunction()
