# The interop tests check this codec against a general JSON library; only
# the tests link it, never the simulator.
target_link_libraries(${exe} PRIVATE nlohmann_json::nlohmann_json)
