# Drawing and text of the GUI library: cairo and pango, found through
# pkg-config (the packages are in tools/packages.txt).
find_package(PkgConfig REQUIRED)
pkg_check_modules(DOVRIN_CAIRO REQUIRED IMPORTED_TARGET cairo pangocairo)
target_link_libraries(${name} PUBLIC PkgConfig::DOVRIN_CAIRO)
