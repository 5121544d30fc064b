# Tests of this area are registered here with tsuzuri_add_test().
tsuzuri_add_test(tst_template SOURCES tst_template.cpp LIBS tsuzuri_template tsuzuri_test_files)
tsuzuri_add_test(tst_kanryou SOURCES tst_kanryou.cpp
    LIBS tsuzuri_document tsuzuri_template tsuzuri_test_files)
# Templates in the user's data folder, the location of an installed copy.
tsuzuri_add_test(tst_userfolder SOURCES tst_userfolder.cpp
    LIBS tsuzuri_test_windows tsuzuri_template
    POSIX_ONLY "the user's data folder is the Debian package's choice, found through XDG_DATA_HOME; the Windows copy is portable and keeps tmp beside the exe")
tsuzuri_add_test(tst_textlayout SOURCES tst_textlayout.cpp LIBS tsuzuri_document tsuzuri_test_files)
# The read-me formats: Markdown checked by cmark-gfm, and the three formats
# through Finish and opening.
tsuzuri_add_test(tst_adopt SOURCES tst_adopt.cpp LIBS tsuzuri_document tsuzuri_test_files)
tsuzuri_add_test(tst_markdown SOURCES tst_markdown.cpp LIBS tsuzuri_document tsuzuri::cmark tsuzuri_test_files)
# The page view's HTML: what raw HTML keeps, and the site's look (Qt Gui
# reads the page back as Qt's rich text draws it).
tsuzuri_add_test(tst_pagehtml SOURCES tst_pagehtml.cpp LIBS tsuzuri_document Qt6::Gui)
tsuzuri_add_test(tst_formats SOURCES tst_formats.cpp LIBS tsuzuri_document tsuzuri_test_files)
# tsuzuri update and tsuzuri check, run as the program on the fixtures.
tsuzuri_add_test(tst_scriptcommand SOURCES tst_scriptcommand.cpp
    LIBS tsuzuri_commandline tsuzuri_document tsuzuri_test_files
    POSIX_ONLY "the console form is tested under wine by commandline_wine.sh")
if(TARGET tst_scriptcommand)
    # The documents are read where they stand in the sources.
    target_compile_definitions(tst_scriptcommand PRIVATE TSUZURI_PROGRAM="$<TARGET_FILE:tsuzuri>"
        TSUZURI_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    add_dependencies(tst_scriptcommand tsuzuri)
endif()
tsuzuri_add_test(tst_linediff SOURCES tst_linediff.cpp LIBS tsuzuri_commandline tsuzuri_test_files)
tsuzuri_add_test(tst_release SOURCES tst_release.cpp LIBS tsuzuri_document tsuzuri_test_files)
# The version resource of a Windows program, read from its bytes.
tsuzuri_add_test(tst_peversion SOURCES tst_peversion.cpp LIBS tsuzuri_project)
# The same answers from the sample program and library built now from their
# sources, where the MinGW-w64 tools are at hand (the Windows build's
# packages); reported as skipped where they are not.
find_program(TSUZURI_MINGW_GCC x86_64-w64-mingw32-gcc)
find_program(TSUZURI_MINGW_WINDRES x86_64-w64-mingw32-windres)
set(peversion_built ${CMAKE_CURRENT_BINARY_DIR}/peversion-built)
if(NOT TSUZURI_MINGW_GCC OR NOT TSUZURI_MINGW_WINDRES)
    add_test(NAME peversion_built COMMAND sh -c
        "echo 'skipped: no x86_64-w64-mingw32-gcc and windres (bash scripts/setup.sh windows)'; exit 77")
    set_tests_properties(peversion_built PROPERTIES SKIP_RETURN_CODE 77)
elseif(TSUZURI_WINDOWS_TESTS)
    # Under wine the folder is on drive Z:.
    add_test(NAME peversion_built
        COMMAND sh -c "sh \"$0\" \"$1\" && exec \"$2\" \"$3\""
                ${CMAKE_CURRENT_SOURCE_DIR}/peversion/make-fixtures.sh ${peversion_built}
                ${TSUZURI_WINE} $<TARGET_FILE:tst_peversion>)
    set_tests_properties(peversion_built PROPERTIES
        ENVIRONMENT "${TSUZURI_WINE_ENV};TSUZURI_PEVERSION_DIR=Z:${peversion_built}"
        FIXTURES_REQUIRED wine TIMEOUT 240)
else()
    add_test(NAME peversion_built
        COMMAND sh -c "sh \"$0\" \"$1\" && exec \"$2\""
                ${CMAKE_CURRENT_SOURCE_DIR}/peversion/make-fixtures.sh ${peversion_built}
                $<TARGET_FILE:tst_peversion>)
    set_tests_properties(peversion_built PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TSUZURI_PEVERSION_DIR=${peversion_built};${TSUZURI_TEST_ENV}"
        TIMEOUT 120)
endif()
