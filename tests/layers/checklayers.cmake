# Checks that every include of a file under SOURCE_DIR points down the layers or stays in its
# own: a file of one folder may include files of its own folder and of the folders before it
# in LAYERS, never of one after it. Files directly in SOURCE_DIR (the entry) may include any.
# A folder missing from LAYERS is an error too, so that a new folder gets its place.
#
#   cmake -DSOURCE_DIR=src -P checklayers.cmake

set(LAYERS platform settings data schedule appointments admin app)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
string(REPLACE ";" " < " layer_names "${LAYERS}")

# The layer of a path below SOURCE_DIR: its first folder's place in LAYERS; the entry's files
# rank above every layer.
function(layer_of relative result)
  string(FIND "${relative}" "/" slash)
  if(slash EQUAL -1)
    list(LENGTH LAYERS top)
    set(${result} ${top} PARENT_SCOPE)
    return()
  endif()
  string(SUBSTRING "${relative}" 0 ${slash} folder)
  list(FIND LAYERS "${folder}" rank)
  set(${result} ${rank} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
list(SORT sources)
set(faults "")
foreach(source IN LISTS sources)
  layer_of("${source}" own)
  if(own EQUAL -1)
    list(APPEND faults "${source}: its folder is not one of the layers ${layer_names}")
    continue()
  endif()
  get_filename_component(folder "${SOURCE_DIR}/${source}" DIRECTORY)
  file(STRINGS "${SOURCE_DIR}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${line}")
    # Quoted includes are found beside the including file first, then from SOURCE_DIR.
    if(EXISTS "${folder}/${included}")
      get_filename_component(target "${folder}/${included}" ABSOLUTE)
    elseif(EXISTS "${SOURCE_DIR}/${included}")
      get_filename_component(target "${SOURCE_DIR}/${included}" ABSOLUTE)
    else()
      continue() # not a file of the program
    endif()
    file(RELATIVE_PATH target "${SOURCE_DIR}" "${target}")
    layer_of("${target}" rank)
    if(rank GREATER own)
      list(APPEND faults "${source}: includes ${included}, a layer above its own")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" report)
  message(FATAL_ERROR "Includes that point up the layers ${layer_names}:\n${report}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files, every include points down the layers")
