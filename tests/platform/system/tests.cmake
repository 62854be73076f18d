# Native plug-ins for the plug-in manager's tests, built beside the tests.
foreach(plugin acceptingplugin refusingplugin)
  add_library(${plugin} MODULE ${CMAKE_SOURCE_DIR}/tests/platform/system/plugins/${plugin}.c)
  set_target_properties(${plugin} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/plugins)
  add_dependencies(${exe} ${plugin})
endforeach()
