# Spreadsheets: QuaZip unpacks XLSX (and packs the presentation writer's files);
# legacy XLS is read by our own compound-file and BIFF reader.
find_package(QuaZip-Qt6 REQUIRED)
target_link_libraries(juva_platform PUBLIC QuaZip::QuaZip)
