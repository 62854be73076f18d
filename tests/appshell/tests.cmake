# The end-to-end tests start the real programs; the plug-in tests load the
# test plug-ins.
if(TARGET dovrin-control)
  add_dependencies(${exe} dovrin-control)
endif()
if(TARGET plindor)
  add_dependencies(${exe} plindor)
endif()
if(TARGET acceptingplugin)
  add_dependencies(${exe} acceptingplugin)
endif()
