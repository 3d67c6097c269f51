# vemo_add_subsystem(<name> SOURCES <files...> [LIBS <targets...>])
#
# A subsystem of the main program (config/, clients/, employees/, ...): the
# shared library vemo_<name> over the program's core. Its forms register in
# the class registry through one explicit function of the subsystem
# (config::registraForms(), ...), which the program calls at start; nothing
# of a subsystem depends on static objects, which a library linked at build
# time does not reliably run. The programs and the suites link the
# subsystems they use (VEMO_SUBSYSTEMS lists every one).
function(vemo_add_subsystem name)
  cmake_parse_arguments(S "" "" "SOURCES;LIBS" ${ARGN})
  add_library(vemo_${name} SHARED ${S_SOURCES})
  target_include_directories(vemo_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(vemo_${name} PUBLIC vemo_core ${S_LIBS})
  set_property(GLOBAL APPEND PROPERTY VEMO_SUBSYSTEMS vemo_${name})
  vemo_fast_build(vemo_${name} PCH gui)
endfunction()
