# The end-to-end tests start the real program.
if(TARGET plindor)
  add_dependencies(${exe} plindor)
endif()
