cmake_minimum_required(VERSION 3.25)
# Script mode of the layer include check:
#   cmake -DLAYERS=<description written at configure time> [-DROOT=<folder>] -P CheckLayerIncludes.cmake
# The build runs it whenever a layer's source changes, so an include added to
# a file after configuring is refused too.
if(NOT LAYERS)
  message(FATAL_ERROR "CheckLayerIncludes.cmake: give -DLAYERS=<file>")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/LayerIncludes.cmake)
include(${LAYERS})
if(ROOT)
  set(CHLORVEX_LAYER_ROOT ${ROOT})
endif()
chlorvex_check_layer_includes()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
