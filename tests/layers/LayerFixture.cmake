cmake_minimum_required(VERSION 3.25)
# The layer include check over a three-layer fixture: base, side (includes
# base) and top (includes side and base).
#   cmake -DCASE=<linked|unlinked|cycle> -P LayerFixture.cmake
#   linked    top links side, side links base: top reaches base through side.
#   unlinked  top links only base, yet includes side: refused.
#   cycle     base's folder includes top, and base links top as top links
#             base through side: every include is linked, yet the layers
#             include (and link) each other in a cycle: refused.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/LayerIncludes.cmake)
set(_fx ${CMAKE_CURRENT_LIST_DIR}/fixture)
set(CHLORVEX_LAYER_ROOT ${_fx})
set(CHLORVEX_LAYERS fx_base fx_side fx_top)
foreach(_l base side top)
  set(CHLORVEX_LAYER_fx_${_l}_PREFIX ${_l})
  set(CHLORVEX_LAYER_fx_${_l}_DIR ${_fx}/${_l})
endforeach()
set(CHLORVEX_LAYER_fx_side_LINKS fx_base)
if(CASE STREQUAL "linked")
  set(CHLORVEX_LAYER_fx_top_LINKS fx_side)
elseif(CASE STREQUAL "unlinked")
  set(CHLORVEX_LAYER_fx_top_LINKS fx_base)
elseif(CASE STREQUAL "cycle")
  set(CHLORVEX_LAYER_fx_top_LINKS fx_side)
  set(CHLORVEX_LAYER_fx_base_LINKS fx_top)
  set(CHLORVEX_LAYER_fx_base_DIR ${_fx}/base-cycle)
else()
  message(FATAL_ERROR "LayerFixture.cmake: unknown CASE '${CASE}'")
endif()
chlorvex_check_layer_includes()
message(STATUS "layer includes: all linked")
