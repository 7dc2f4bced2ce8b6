# Spelling: hunspell with Debian's dictionaries (libhunspell-dev, hunspell-en-*).
find_package(PkgConfig REQUIRED)
pkg_check_modules(HUNSPELL REQUIRED IMPORTED_TARGET hunspell)
target_link_libraries(juva_platform PUBLIC PkgConfig::HUNSPELL)
