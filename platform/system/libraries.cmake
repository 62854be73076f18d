# The resources of the source tree's resources/ folder are compiled into the
# system library as a generated table (see cmake/EmbedResources.cmake); the
# file system reaches them as "resource:///name".
file(GLOB_RECURSE dovrin_resource_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*)
set(dovrin_resources_cpp ${CMAKE_BINARY_DIR}/generated/embeddedresources.cpp)
add_custom_command(
  OUTPUT ${dovrin_resources_cpp}
  COMMAND ${CMAKE_COMMAND} -DRESOURCE_DIR=${CMAKE_SOURCE_DIR}/resources -DOUTPUT=${dovrin_resources_cpp}
          -P ${CMAKE_SOURCE_DIR}/cmake/EmbedResources.cmake
  DEPENDS ${dovrin_resource_files} ${CMAKE_SOURCE_DIR}/cmake/EmbedResources.cmake
  COMMENT "Embedding resources"
  VERBATIM)
target_sources(${name} PRIVATE ${dovrin_resources_cpp})
