# The room tests use the device client's in-process network stand-in; the
# end-to-end tests start the real simulator.
target_sources(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/tests/remote/fakenetwork.cpp)
if(TARGET plindor)
  add_dependencies(${exe} plindor)
endif()
