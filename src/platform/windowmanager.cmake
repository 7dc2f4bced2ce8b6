# Minimise and bring back through the X11 window manager (libxcb, as Qt's X11 layer).
find_package(PkgConfig REQUIRED)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
target_link_libraries(juva_platform PRIVATE PkgConfig::XCB)
