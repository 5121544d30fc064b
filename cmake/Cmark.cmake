# cmark-gfm, the CommonMark reader and renderer that GitHub publishes, with
# the library of its extensions (autolink, table, strikethrough, tagfilter,
# tasklist), as the target tsuzuri::cmark. It is the program's one CommonMark
# library: cmark and cmark-gfm export the same cmark_ names, so never both.
# On Linux it is the static libraries of Debian's libcmark-gfm-dev and
# libcmark-gfm-extensions-dev.
# For Windows it is the pair of static libraries that scripts/windows-cmark.sh
# cross-builds from Debian's cmark-gfm source package into the cache folder
# beside Qt for Windows.
if(TARGET tsuzuri::cmark)
    return()
endif()

if(WIN32 AND CMAKE_CROSSCOMPILING)
    if(DEFINED ENV{TSUZURI_CMARK_WIN})
        set(cmark_default $ENV{TSUZURI_CMARK_WIN})
    elseif(DEFINED ENV{XDG_CACHE_HOME})
        set(cmark_default $ENV{XDG_CACHE_HOME}/tsuzuri/cmark-gfm-mingw64)
    else()
        set(cmark_default $ENV{HOME}/.cache/tsuzuri/cmark-gfm-mingw64)
    endif()
    set(TSUZURI_CMARK_WIN ${cmark_default} CACHE PATH
        "The prefix of cmark-gfm for Windows (scripts/windows-cmark.sh builds it)")
    # The prefix lies outside the MinGW tree the toolchain file confines the
    # search to, so it is searched as given.
    set(cmark_where PATHS ${TSUZURI_CMARK_WIN}/lib NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    find_path(CMARK_GFM_INCLUDE_DIR cmark-gfm.h PATHS ${TSUZURI_CMARK_WIN}/include
              NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    find_library(CMARK_GFM_LIBRARY NAMES libcmark-gfm.a ${cmark_where})
    find_library(CMARK_GFM_EXTENSIONS_LIBRARY NAMES libcmark-gfm-extensions.a ${cmark_where})
    set(cmark_hint "run scripts/windows-cmark.sh, or set TSUZURI_CMARK_WIN")
else()
    # Linked in: two shared libraries fewer for the loader to map and
    # relocate before the window can appear.
    find_path(CMARK_GFM_INCLUDE_DIR cmark-gfm.h)
    find_library(CMARK_GFM_LIBRARY NAMES libcmark-gfm.a cmark-gfm)
    find_library(CMARK_GFM_EXTENSIONS_LIBRARY NAMES libcmark-gfm-extensions.a cmark-gfm-extensions)
    set(cmark_hint "install libcmark-gfm-dev and libcmark-gfm-extensions-dev (scripts/setup.sh does)")
endif()
if(NOT CMARK_GFM_INCLUDE_DIR OR NOT CMARK_GFM_LIBRARY OR NOT CMARK_GFM_EXTENSIONS_LIBRARY)
    message(FATAL_ERROR "cmark-gfm not found: ${cmark_hint}")
endif()
message(STATUS "cmark-gfm: ${CMARK_GFM_LIBRARY}, ${CMARK_GFM_EXTENSIONS_LIBRARY}")

add_library(tsuzuri::cmark_core UNKNOWN IMPORTED GLOBAL)
set_target_properties(tsuzuri::cmark_core PROPERTIES
    IMPORTED_LOCATION ${CMARK_GFM_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${CMARK_GFM_INCLUDE_DIR})
add_library(tsuzuri::cmark_extensions UNKNOWN IMPORTED GLOBAL)
# The extensions call into the core library, which a static link must name
# after them.
set_target_properties(tsuzuri::cmark_extensions PROPERTIES
    IMPORTED_LOCATION ${CMARK_GFM_EXTENSIONS_LIBRARY}
    INTERFACE_LINK_LIBRARIES tsuzuri::cmark_core)
if(CMARK_GFM_LIBRARY MATCHES "\\.a$")
    # Without them the export headers declare the functions as imported from
    # a DLL.
    set_target_properties(tsuzuri::cmark_core PROPERTIES
        INTERFACE_COMPILE_DEFINITIONS CMARK_GFM_STATIC_DEFINE)
    set_target_properties(tsuzuri::cmark_extensions PROPERTIES
        INTERFACE_COMPILE_DEFINITIONS CMARK_GFM_EXTENSIONS_STATIC_DEFINE)
endif()
add_library(tsuzuri::cmark INTERFACE IMPORTED GLOBAL)
set_target_properties(tsuzuri::cmark PROPERTIES INTERFACE_LINK_LIBRARIES tsuzuri::cmark_extensions)
