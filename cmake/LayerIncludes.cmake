# Every layer library sees only what it links. All libraries share one
# include folder (src/), so the compiler alone lets a header of any layer be
# included anywhere; this check refuses an include of a layer that the
# including library does not link, directly or through the layers it links,
# and an include cycle between layers.
#
# Layers are described by plain variables, so that the same check runs at
# configure time over the real targets and in script mode (cmake -P) over a
# written description or a test fixture:
#   CHLORVEX_LAYERS                  the libraries' names
#   CHLORVEX_LAYER_<name>_PREFIX     the folder its includes name ("graph/widget", "phys")
#   CHLORVEX_LAYER_<name>_DIR        the folder of its sources (absolute)
#   CHLORVEX_LAYER_<name>_LINKS      the layer libraries it links directly
#   CHLORVEX_LAYER_ROOT              optional: files are named relative to it
#
# An include names a layer when its path starts with the layer's prefix and a
# slash; the longest such prefix wins ("graph/widget/KVGraph2.h" is the
# widget's, "graph/GraphData.h" the graph's). Includes that name no layer
# (the standard library, Qt, a header beside the file) are not checked, nor
# are layers absent from the description: a layer that a configuration does
# not build is only ever included under that configuration's conditions.

# Run in script mode as well as in the project: the policies of the project.
cmake_policy(VERSION 3.25)

# The source files of a layer: its folder, not its subfolders (a subfolder
# is a layer of its own or no library at all).
function(chlorvex_layer_files out dir)
  file(GLOB _files LIST_DIRECTORIES false ${dir}/*.h ${dir}/*.cpp ${dir}/*.inc)
  list(SORT _files)
  set(${out} ${_files} PARENT_SCOPE)
endfunction()

# The layer whose prefix the include path starts with (longest prefix), or "".
function(_chlorvex_layer_of out path)
  set(_best "")
  set(_bestLen 0)
  foreach(_l IN LISTS CHLORVEX_LAYERS)
    set(_p "${CHLORVEX_LAYER_${_l}_PREFIX}/")
    string(LENGTH "${_p}" _len)
    string(SUBSTRING "${path}" 0 ${_len} _head)
    if(_head STREQUAL _p AND _len GREATER _bestLen)
      set(_best ${_l})
      set(_bestLen ${_len})
    endif()
  endforeach()
  set(${out} "${_best}" PARENT_SCOPE)
endfunction()

# The layers a layer reaches through its links, itself included.
function(_chlorvex_link_closure out layer)
  set(_seen ${layer})
  set(_todo ${layer})
  while(_todo)
    list(POP_FRONT _todo _l)
    foreach(_d IN LISTS CHLORVEX_LAYER_${_l}_LINKS)
      if(NOT _d IN_LIST _seen)
        list(APPEND _seen ${_d})
        list(APPEND _todo ${_d})
      endif()
    endforeach()
  endwhile()
  set(${out} ${_seen} PARENT_SCOPE)
endfunction()

# A cycle of the graph whose edges from node n are in the variable
# <edges>_<n>, as "a -> b -> a", or "" when there is none. Nodes whose every
# edge leads to a removed node are removed until none is left; the nodes
# that remain each have an edge to another remaining one, so following such
# edges from any of them must come round to a node already visited.
function(_chlorvex_find_cycle out nodes edges)
  set(_left ${nodes})
  set(_removed TRUE)
  while(_left AND _removed)
    set(_removed FALSE)
    foreach(_n IN LISTS _left)
      set(_blocked FALSE)
      foreach(_m IN LISTS ${edges}_${_n})
        if(_m IN_LIST _left)
          set(_blocked TRUE)
        endif()
      endforeach()
      if(NOT _blocked)
        list(REMOVE_ITEM _left ${_n})
        set(_removed TRUE)
      endif()
    endforeach()
  endwhile()
  if(NOT _left)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  list(GET _left 0 _n)
  set(_path)
  while(NOT _n IN_LIST _path)
    list(APPEND _path ${_n})
    foreach(_m IN LISTS ${edges}_${_n})
      if(_m IN_LIST _left)
        set(_n ${_m})
        break()
      endif()
    endforeach()
  endwhile()
  list(FIND _path ${_n} _at)
  list(SUBLIST _path ${_at} -1 _cycle)
  list(APPEND _cycle ${_n})
  list(JOIN _cycle " -> " _text)
  set(${out} "${_text}" PARENT_SCOPE)
endfunction()

# Stops with FATAL_ERROR naming every include of an unlinked layer (file,
# include, library, the layer it would need) and any cycle between layers.
function(chlorvex_check_layer_includes)
  set(_errors)
  foreach(_l IN LISTS CHLORVEX_LAYERS)
    set(_inc_${_l})
    _chlorvex_link_closure(_closure ${_l})
    chlorvex_layer_files(_files "${CHLORVEX_LAYER_${_l}_DIR}")
    foreach(_f IN LISTS _files)
      file(STRINGS "${_f}" _lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+[\">]")
      if(CHLORVEX_LAYER_ROOT)
        file(RELATIVE_PATH _name "${CHLORVEX_LAYER_ROOT}" "${_f}")
      else()
        set(_name "${_f}")
      endif()
      foreach(_line IN LISTS _lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*$" "\\1" _path "${_line}")
        _chlorvex_layer_of(_to "${_path}")
        if(NOT _to OR _to STREQUAL _l)
          continue()
        endif()
        if(NOT _to IN_LIST _inc_${_l})
          list(APPEND _inc_${_l} ${_to})
        endif()
        if(NOT _to IN_LIST _closure)
          list(APPEND _errors
               "${_name} includes \"${_path}\", but ${_l} does not link ${_to} (directly or through its links)")
        endif()
      endforeach()
    endforeach()
  endforeach()

  _chlorvex_find_cycle(_cycle "${CHLORVEX_LAYERS}" _inc)
  if(_cycle)
    list(APPEND _errors "the layers include each other in a cycle: ${_cycle}")
  endif()
  foreach(_l IN LISTS CHLORVEX_LAYERS)
    set(_links_${_l} ${CHLORVEX_LAYER_${_l}_LINKS})
  endforeach()
  _chlorvex_find_cycle(_cycle "${CHLORVEX_LAYERS}" _links)
  if(_cycle)
    list(APPEND _errors "the layers link each other in a cycle: ${_cycle}")
  endif()

  if(_errors)
    list(JOIN _errors "\n  " _text)
    message(FATAL_ERROR "Layer includes: a layer may include only the layers its library links.\n  ${_text}")
  endif()
endfunction()

# The description of the layers declared with chlorvex_layer in this
# configuration (global property CHLORVEX_LAYERS, each target's properties
# CHLORVEX_LAYER_PREFIX and CHLORVEX_LAYER_DIR), their direct links among
# them read from the targets; written to <file> as set() commands for the
# check in script mode.
function(chlorvex_describe_layers file)
  get_property(_layers GLOBAL PROPERTY CHLORVEX_LAYERS)
  set(_text "set(CHLORVEX_LAYERS ${_layers})\n")
  foreach(_l IN LISTS _layers)
    get_target_property(_prefix ${_l} CHLORVEX_LAYER_PREFIX)
    get_target_property(_dir ${_l} CHLORVEX_LAYER_DIR)
    get_target_property(_all ${_l} LINK_LIBRARIES)
    set(_links)
    foreach(_d IN LISTS _all)
      if(_d IN_LIST _layers)
        list(APPEND _links ${_d})
      endif()
    endforeach()
    string(APPEND _text "set(CHLORVEX_LAYER_${_l}_PREFIX \"${_prefix}\")\n"
                        "set(CHLORVEX_LAYER_${_l}_DIR \"${_dir}\")\n"
                        "set(CHLORVEX_LAYER_${_l}_LINKS ${_links})\n")
  endforeach()
  file(CONFIGURE OUTPUT "${file}" CONTENT "${_text}" @ONLY)
endfunction()
