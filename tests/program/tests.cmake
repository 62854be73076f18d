# The window tests start the real programs on an X server of their own and
# drive them as a person would; the process helpers are the shell tests'.
# The headless form tests, and the speaker list's, build speakers on the
# device client's in-process network stand-in.
target_link_libraries(${exe} PRIVATE testhelpers_appshell testhelpers_remote)
if(TARGET dovrin-control)
  add_dependencies(${exe} dovrin-control)
endif()
if(TARGET plindor)
  add_dependencies(${exe} plindor)
endif()
