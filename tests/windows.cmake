# The Windows build of the tests, run under wine on the Linux machine that
# cross-builds them. Included by tests/CMakeLists.txt when cross-compiling
# for Windows; every test registered with tsuzuri_add_test() then runs here
# too, unless it is marked POSIX_ONLY.
find_program(TSUZURI_WINE wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TSUZURI_WINE})

set(TSUZURI_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix CACHE PATH
    "The wine prefix the Windows tests run in (made by the first test run)")

# The Qt DLLs and the MinGW runtime are found through WINEPATH, from where
# they are installed; the test programs need no copies beside them.
function(tsuzuri_windows_dir out file)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${file}
        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(dir ${path} DIRECTORY)
    get_filename_component(dir ${dir} REALPATH)
    set(${out} ${dir} PARENT_SCOPE)
endfunction()
tsuzuri_windows_dir(gcc_runtime libstdc++-6.dll)
tsuzuri_windows_dir(pthread_runtime libwinpthread-1.dll)
get_filename_component(qt_bin ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} REALPATH)
set(winepath)
foreach(dir ${qt_bin} ${gcc_runtime} ${pthread_runtime})
    string(REPLACE "/" "\\" dir "Z:${dir}")
    list(APPEND winepath "${dir}")
endforeach()
list(JOIN winepath "\\;" winepath)

# Wine passes no QT_* variable of the Linux side on to Windows programs;
# WINEQT_* ones arrive there as QT_*. The offscreen platform needs no display
# (the windows one would wait for ever without one); its font database reads
# only QT_QPA_FONTDIR. QtTest prints to the console only when told to.
# Wine names the files of a Windows program in the caller's locale: without
# a UTF-8 one (a CI job with no LANG), a file named テスト.tmp cannot be made.
set(TSUZURI_WINE_ENV
    "LANG=C.UTF-8"
    "WINEPREFIX=${TSUZURI_WINEPREFIX}"
    "WINEDEBUG=-all"
    "WINEDLLOVERRIDES=mscoree,mshtml="
    "WINEPATH=${winepath}"
    "DISPLAY="
    "WINEQT_QPA_PLATFORM=offscreen"
    "WINEQT_FORCE_STDERR_LOGGING=1"
    "WINEQT_QPA_FONTDIR=Z:\\usr\\share\\fonts\\opentype\\ipafont-gothic")

add_test(NAME wine_prefix COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/wine-prefix.sh ${TSUZURI_WINEPREFIX})
add_test(NAME wine_stop COMMAND sh -c "wineserver -k 2>/dev/null; true")
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine TIMEOUT 300
    ENVIRONMENT "LANG=C.UTF-8;WINEPREFIX=${TSUZURI_WINEPREFIX}")
set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine
    ENVIRONMENT "WINEPREFIX=${TSUZURI_WINEPREFIX}")

# The code page converters of both systems give the same bytes and text. The
# Linux build tree holds the other side (scripts/windows.sh passes it).
set(TSUZURI_HOST_BUILD "" CACHE PATH "The Linux build tree of this source, for the host tools")
if(TSUZURI_HOST_BUILD)
    add_test(NAME cp932_differential
        COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/cp932_differential.sh
                $<TARGET_FILE:tsuzuri_cp932_dump> ${TSUZURI_HOST_BUILD}/tests/tsuzuri_cp932_dump)
else()
    add_test(NAME cp932_differential COMMAND sh -c
        "echo 'cp932_differential: configure with -DTSUZURI_HOST_BUILD=<the Linux build tree>' >&2; exit 1")
endif()
set_tests_properties(cp932_differential PROPERTIES
    ENVIRONMENT "${TSUZURI_WINE_ENV}" FIXTURES_REQUIRED wine TIMEOUT 300)

# --help and --version started from a terminal (commandline_wine.sh), the
# case in which Qt's own parser would show a message box.
add_test(NAME commandline_wine
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/commandline_wine.sh $<TARGET_FILE:tsuzuri> ${PROJECT_VERSION})
set_tests_properties(commandline_wine PROPERTIES
    ENVIRONMENT "${TSUZURI_WINE_ENV}" FIXTURES_REQUIRED wine TIMEOUT 120)

# tsuzuri.com as scripts call it: through cmd /c and start /wait, with a
# Japanese path (scriptcommand_wine.sh).
add_test(NAME scriptcommand_wine
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/scriptcommand_wine.sh $<TARGET_FILE:tsuzuri>
            $<TARGET_FILE:tsuzuri_console> ${CMAKE_CURRENT_SOURCE_DIR}/data/readme-filled.txt
            ${CMAKE_BINARY_DIR}/scriptcommand-wine)
set_tests_properties(scriptcommand_wine PROPERTIES
    ENVIRONMENT "${TSUZURI_WINE_ENV}" FIXTURES_REQUIRED wine TIMEOUT 180)

# The zip that scripts/windows.sh made, unpacked into a wine prefix of its own
# and worked on an X server with the real windows platform (labelled slow).
add_test(NAME windows_smoke
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/windows_smoke.sh
            ${CMAKE_SOURCE_DIR}/dist/TSUZURI-${PROJECT_VERSION}-windows-x64.zip
            ${CMAKE_CURRENT_SOURCE_DIR}/data/readme-example.txt
            ${CMAKE_BINARY_DIR}/smoke
            ${TSUZURI_HOST_BUILD}/tests/tsuzuri_x11_grab
            $<TARGET_FILE:tsuzuri>)
# Mostly waiting for wine and the X server: started early, beside others.
set_tests_properties(windows_smoke PROPERTIES TIMEOUT 600 LABELS slow COST 50)
