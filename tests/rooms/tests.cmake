# The room tests use the device client's in-process network stand-in; the
# end-to-end tests start the real simulator and the real program.
target_sources(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/tests/remote/fakenetwork.cpp
                              ${CMAKE_SOURCE_DIR}/tests/appshell/programprocess.cpp)
set_property(SOURCE ${CMAKE_SOURCE_DIR}/tests/appshell/programprocess.cpp APPEND PROPERTY COMPILE_DEFINITIONS
                                                                                 DOVRIN_BINARY_DIR="${CMAKE_BINARY_DIR}")
if(TARGET plindor)
  add_dependencies(${exe} plindor)
endif()
if(TARGET dovrin-control)
  add_dependencies(${exe} dovrin-control)
endif()
