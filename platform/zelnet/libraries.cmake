# The device side inflates and deflates compressed file transfers.
target_link_libraries(${name} PUBLIC ZLIB::ZLIB)
