# The display backend: GTK 4 and, for screenshots and synthesized input in
# window tests, the X11 client libraries (the packages are in
# tools/packages.txt).
find_package(PkgConfig REQUIRED)
pkg_check_modules(DOVRIN_GTK REQUIRED IMPORTED_TARGET gtk4 x11 xtst cairo-xlib)
target_link_libraries(${name} PUBLIC PkgConfig::DOVRIN_GTK)
