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
