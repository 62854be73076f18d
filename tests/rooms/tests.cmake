# The room tests use the device client's in-process network stand-in; the
# end-to-end tests start the real simulator and the real program.
target_link_libraries(${exe} PRIVATE testhelpers_remote testhelpers_appshell)
if(TARGET plindor)
  add_dependencies(${exe} plindor)
endif()
if(TARGET dovrin-control)
  add_dependencies(${exe} dovrin-control)
endif()
