# The DSP blocks' test helpers (trees of the shipped model, a recording
# device root, signal logs) serve the speaker blocks too.
target_link_libraries(${exe} PRIVATE testhelpers_dsp)
# The end-to-end tests start the real simulator. The test program lives
# beside it, so that the application's launch commands find plindor in the
# program's own folder as they do in an installation.
if(TARGET plindor)
  add_dependencies(${exe} plindor)
endif()
set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
# The in-process stand-in of the network library, shared with the remote tests.
target_link_libraries(${exe} PRIVATE testhelpers_remote)
