# toml++, a header library, as the target tsuzuri::tomlplusplus: Debian's
# libtomlplusplus-dev, used header-only (the project reader compiles it in
# one file), so that no shared library of it is needed on either system.
#
# The Windows cross-build takes the very same headers. Its toolchain file
# confines searches to the MinGW tree, so they are looked for in the host's
# /usr/include as given; and since naming /usr/include itself would put
# glibc's headers before MinGW's, the build tree gets a folder of its own
# holding a copy of toml++ alone.
if(TARGET tsuzuri::tomlplusplus)
    return()
endif()

find_path(TSUZURI_TOMLPP_INCLUDE_DIR toml++/toml.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH)
if(NOT TSUZURI_TOMLPP_INCLUDE_DIR)
    message(FATAL_ERROR "toml++ not found: install libtomlplusplus-dev (scripts/setup.sh does)")
endif()

set(tomlpp_include ${TSUZURI_TOMLPP_INCLUDE_DIR})
if(CMAKE_CROSSCOMPILING)
    set(tomlpp_include ${CMAKE_BINARY_DIR}/tomlplusplus-include)
    file(COPY ${TSUZURI_TOMLPP_INCLUDE_DIR}/toml++ DESTINATION ${tomlpp_include})
endif()
message(STATUS "toml++: ${tomlpp_include}/toml++")

add_library(tsuzuri::tomlplusplus INTERFACE IMPORTED GLOBAL)
set_target_properties(tsuzuri::tomlplusplus PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${tomlpp_include})
