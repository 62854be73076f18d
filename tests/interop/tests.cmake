# The end-to-end tests start the real simulator.
if(TARGET plindor)
  add_dependencies(${exe} plindor)
endif()
