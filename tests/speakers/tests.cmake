# The DSP blocks' test helpers (trees of the shipped model, a recording
# device root, signal logs) serve the speaker blocks too.
target_sources(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/tests/dsp/dspcomponenttesting.cpp)
# The end-to-end tests start the real program.
if(TARGET plindor)
  add_dependencies(${exe} plindor)
endif()
