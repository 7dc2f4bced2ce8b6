# Drawing: DXF files are read with dxflib (Debian libdxflib-dev).
find_package(PkgConfig REQUIRED)
pkg_check_modules(DXFLIB REQUIRED IMPORTED_TARGET dxflib)
target_link_libraries(juva_platform PRIVATE PkgConfig::DXFLIB)
