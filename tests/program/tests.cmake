# The window tests start the real programs on an X server of their own and
# drive them as a person would; the process helpers are the shell tests'.
# The headless form tests build speakers on the device client's in-process
# network stand-in.
target_sources(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/tests/appshell/programprocess.cpp
                              ${CMAKE_SOURCE_DIR}/tests/remote/fakenetwork.cpp)
if(TARGET dovrin-control)
  add_dependencies(${exe} dovrin-control)
endif()
if(TARGET plindor)
  add_dependencies(${exe} plindor)
endif()
# The speaker list's tests list speakers of the in-process network stand-in.
target_sources(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/tests/remote/fakenetwork.cpp)
