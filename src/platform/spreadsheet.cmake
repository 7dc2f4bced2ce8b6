# Spreadsheets: QuaZip unpacks XLSX (and packs the presentation writer's files),
# libfreexl reads legacy XLS.
find_package(QuaZip-Qt6 REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(FREEXL REQUIRED IMPORTED_TARGET freexl)
target_link_libraries(juva_platform PUBLIC QuaZip::QuaZip PRIVATE PkgConfig::FREEXL)
