# cmark, the CommonMark reference library, as the imported target
# tsuzuri::cmark. On Linux it is Debian's libcmark-dev. For Windows it is the
# static library that scripts/windows-cmark.sh cross-builds from Debian's cmark
# source package into the cache folder beside Qt for Windows.
if(TARGET tsuzuri::cmark)
    return()
endif()

if(WIN32 AND CMAKE_CROSSCOMPILING)
    if(DEFINED ENV{TSUZURI_CMARK_WIN})
        set(cmark_default $ENV{TSUZURI_CMARK_WIN})
    elseif(DEFINED ENV{XDG_CACHE_HOME})
        set(cmark_default $ENV{XDG_CACHE_HOME}/tsuzuri/cmark-mingw64)
    else()
        set(cmark_default $ENV{HOME}/.cache/tsuzuri/cmark-mingw64)
    endif()
    set(TSUZURI_CMARK_WIN ${cmark_default} CACHE PATH
        "The prefix of cmark for Windows (scripts/windows-cmark.sh builds it)")
    # The prefix lies outside the MinGW tree the toolchain file confines the
    # search to, so it is searched as given.
    find_path(CMARK_INCLUDE_DIR cmark.h PATHS ${TSUZURI_CMARK_WIN}/include
              NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    find_library(CMARK_LIBRARY NAMES libcmark.a cmark_static cmark PATHS ${TSUZURI_CMARK_WIN}/lib
                 NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    set(cmark_hint "run scripts/windows-cmark.sh, or set TSUZURI_CMARK_WIN")
else()
    find_path(CMARK_INCLUDE_DIR cmark.h)
    find_library(CMARK_LIBRARY NAMES cmark)
    set(cmark_hint "install Debian's libcmark-dev (scripts/setup.sh does)")
endif()
if(NOT CMARK_INCLUDE_DIR OR NOT CMARK_LIBRARY)
    message(FATAL_ERROR "cmark not found: ${cmark_hint}")
endif()
message(STATUS "cmark: ${CMARK_LIBRARY}")

add_library(tsuzuri::cmark UNKNOWN IMPORTED GLOBAL)
set_target_properties(tsuzuri::cmark PROPERTIES
    IMPORTED_LOCATION ${CMARK_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${CMARK_INCLUDE_DIR})
if(CMARK_LIBRARY MATCHES "\\.a$")
    # Without it cmark_export.h declares the functions as imported from a DLL.
    set_target_properties(tsuzuri::cmark PROPERTIES INTERFACE_COMPILE_DEFINITIONS CMARK_STATIC_DEFINE)
endif()
