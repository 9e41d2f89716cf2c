# Scene code built into the video library rather than the scene library: the
# driver constructs the mesh manipulator, which builds SMesh and SAnimatedMesh
# objects. Built below the driver, none of it makes the video library need the
# scene library, which links the video library.
set(VUZ_MESH_CORE_SOURCES
  ${CMAKE_SOURCE_DIR}/engine/scene/meshes/CMeshManipulator.cpp
  ${CMAKE_SOURCE_DIR}/engine/scene/meshes/CMeshManipulatorConversions.cpp
  ${CMAKE_SOURCE_DIR}/engine/scene/meshes/SAnimatedMesh.cpp
  ${CMAKE_SOURCE_DIR}/engine/scene/meshes/SMesh.cpp)
