# E-mail: SMTP through libcurl with OpenSSL (Debian's libcurl4-openssl-dev).
find_package(CURL REQUIRED)
target_link_libraries(juva_platform PUBLIC CURL::libcurl)
