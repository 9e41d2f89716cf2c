# Fails when a folder of the game or the online client includes a header from
# a folder of a higher layer. Run as: cmake -DSOURCE_DIR=<top> -P CheckLayers.cmake
#
# Layers, lowest first: "<folder>|<include prefix>". A folder may include its
# own layer and the ones before it; the engine as a whole lies below them all.
# The longest matching folder or prefix wins, so game/common/base is a layer of
# its own below the rest of game/common.
set(LAYERS
  "online/services|services/"
  "game/common/base|common/base/"
  "game/lua|lua/"
  "game/utility|utility/"
  "game/nodes|nodes/"
  "game/common|common/"
  "game/ai/framework|ai/framework/"
  "game/ai/hero|ai/hero/"
  "game/ai/junkyard|ai/junkyard/"
  "game/ai/fire|ai/fire/"
  "game/ai/bungee|ai/bungee/"
  "game/ai/underwater|ai/underwater/"
  "game/ai/planet|ai/planet/"
  "game/ai/thorn|ai/thorn/"
  "game/ai/lab|ai/lab/"
  "game/ai/elect|ai/elect/"
  "game/ai/intestine|ai/intestine/"
  "game/ai/ending|ai/ending/"
  "game/ai/space|ai/space/"
  "game/states|states/"
  "online/client|client/"
  "game/app|app/")

# Folders that must name no world: their includes may not reach a world's
# folder, though the worlds lie below them (the worlds add their own traces).
set(WORLD_BLIND "game/app")
set(WORLDS junkyard fire bungee underwater planet thorn lab intestine ending space)

# The index of the layer whose field (0 folder, 1 prefix) is the longest start of text.
function(layer_of text field out)
  set(best -1)
  set(bestLength 0)
  set(index 0)
  foreach(layer ${LAYERS})
    string(REPLACE "|" ";" parts "${layer}")
    list(GET parts ${field} key)
    string(LENGTH "${key}" length)
    string(SUBSTRING "${text}" 0 ${length} start)
    if(start STREQUAL key AND length GREATER bestLength)
      set(best ${index})
      set(bestLength ${length})
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out} ${best} PARENT_SCOPE)
endfunction()

set(faults 0)
foreach(top game online)
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${top}/*.h ${SOURCE_DIR}/${top}/*.cpp)
  foreach(file ${files})
    layer_of("${file}" 0 own)
    if(own LESS 0)
      continue()
    endif()
    file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^#include \"")
    foreach(line ${lines})
      string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" header "${line}")
      layer_of("${header}" 1 used)
      if(used GREATER own)
        message(SEND_ERROR "${file} includes ${header} from a higher layer")
        math(EXPR faults "${faults} + 1")
      endif()
      foreach(blind ${WORLD_BLIND})
        string(FIND "${file}" "${blind}/" at)
        foreach(world ${WORLDS})
          string(FIND "${header}" "ai/${world}/" reached)
          if(at EQUAL 0 AND reached EQUAL 0)
            message(SEND_ERROR "${file} includes ${header} of a world")
            math(EXPR faults "${faults} + 1")
          endif()
        endforeach()
      endforeach()
    endforeach()
  endforeach()
endforeach()
if(faults EQUAL 0)
  message(STATUS "every folder includes only its own layer and lower ones, and the app no world")
endif()
