# Tests of this area are registered here with tsuzuri_add_test().

# The main window, its navigation and Finish, the preview.
tsuzuri_add_test(tst_form1 SOURCES tst_form1.cpp LIBS tsuzuri_test_windows)
if(NOT TSUZURI_WINDOWS_TESTS)
    # The section lists' frames at a scale that puts lines between pixels.
    add_test(NAME tst_form1_scale150 COMMAND tst_form1 shouldDrawTheSectionListsFramesWhole)
    set_tests_properties(tst_form1_scale150 PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=1.5;${TSUZURI_TEST_ENV}")
endif()
tsuzuri_add_test(tst_form1_navigation SOURCES tst_form1_navigation.cpp
    LIBS tsuzuri_test_windows)
tsuzuri_add_test(tst_form1_finish SOURCES tst_form1_finish.cpp
    LIBS tsuzuri_test_windows)
# Leaving the wizard (キャンセル, close, Escape) and the word after 完了.
tsuzuri_add_test(tst_form1_ending SOURCES tst_form1_ending.cpp
    LIBS tsuzuri_test_windows)
tsuzuri_add_test(tst_form1_reasons SOURCES tst_form1_reasons.cpp readonly.h
    LIBS tsuzuri_test_windows)
if(WIN32)
    # Another process that holds the read-me open.
    add_executable(tsuzuri_holdopen holdopen.cpp)
    target_link_libraries(tsuzuri_holdopen PRIVATE shell32)
    target_compile_definitions(tst_form1_reasons PRIVATE
        TSUZURI_HOLDOPEN="$<TARGET_FILE:tsuzuri_holdopen>")
    add_dependencies(tst_form1_reasons tsuzuri_holdopen)
endif()
# Opening a read-me into the main window, and the program's command line.
tsuzuri_add_test(tst_form1_readme SOURCES tst_form1_readme.cpp
    LIBS tsuzuri_test_windows tsuzuri_commandline)
target_compile_definitions(tst_form1_readme PRIVATE TSUZURI_PROGRAM="$<TARGET_FILE:tsuzuri>"
    TSUZURI_VERSION="${PROJECT_VERSION}"
    TSUZURI_LSAN_SUPPRESSIONS="${CMAKE_CURRENT_SOURCE_DIR}/commandline.supp")
add_dependencies(tst_form1_readme tsuzuri)
# プロジェクトから読み込む: the facts of a project made by the test, from
# the welcome page's button and from a folder or a program dropped.
tsuzuri_add_test(tst_projectdialog SOURCES tst_projectdialog.cpp LIBS tsuzuri_test_windows)
tsuzuri_add_test(tst_form3 SOURCES tst_form3.cpp LIBS tsuzuri_test_windows)
# Where Qt has its network module (not in the Windows build), a local server
# sees that the page view asks nothing of the network.
find_package(Qt6 QUIET COMPONENTS Network)
if(TARGET tst_form3 AND TARGET Qt6::Network)
    target_link_libraries(tst_form3 PRIVATE Qt6::Network)
    target_compile_definitions(tst_form3 PRIVATE TSUZURI_TEST_SERVER)
endif()
# Enter on the focused button and Tab in every window, the lists' focus mark.
tsuzuri_add_test(tst_keys SOURCES tst_keys.cpp LIBS tsuzuri_test_windows)
if(UNIX AND NOT APPLE AND NOT TSUZURI_WINDOWS_TESTS)
    # The same keys on a real X server (xcb under Xvfb), where the drop-downs
    # and menus are windows of their own that take the keyboard; labelled
    # slow, as every test that starts an X server.
    add_test(NAME tst_keys_x11
        COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/with_xvfb.sh 1024x768x24 $<TARGET_FILE:tst_keys>)
    set_tests_properties(tst_keys_x11 PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=xcb;${TSUZURI_TEST_ENV};LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/x11_smoke.supp"
        SKIP_RETURN_CODE 77
        LABELS slow
        TIMEOUT 300)
endif()
# The texts of every question and message, without a window.
tsuzuri_add_test(tst_questions SOURCES tst_questions.cpp LIBS tsuzuri_ui)

if(NOT TSUZURI_WINDOWS_TESTS)
    # The real program on an X server: window, two clicks of the page buttons,
    # Cancel. Runs on xcb under Xvfb, which the script starts itself; labelled
    # slow, as every test that starts an X server.
    add_executable(tsuzuri_x11_grab x11_grab.cpp)
    target_link_libraries(tsuzuri_x11_grab PRIVATE Qt6::Gui)
    add_test(NAME x11_smoke
        COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/x11_smoke.sh $<TARGET_FILE:tsuzuri>
                $<TARGET_FILE:tsuzuri_x11_grab>)
    set_tests_properties(x11_smoke PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=xcb;${TSUZURI_TEST_ENV};LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/x11_smoke.supp"
        SKIP_RETURN_CODE 77
        LABELS slow
        TIMEOUT 120)
endif()

# Not a test: renders the pages and the preview for docs/ (scripts/screenshots).
add_executable(tsuzuri_screenshots screenshots.cpp)
target_link_libraries(tsuzuri_screenshots PRIVATE tsuzuri_ui)
# The page view's picture shows the test fixture readme-rich.md.
target_compile_definitions(tsuzuri_screenshots PRIVATE TSUZURI_TEST_DATA="${TSUZURI_TEST_DATA}")
tsuzuri_precompile(tsuzuri_screenshots REUSE_FROM tsuzuri_ui)
# The preview that follows the wizard's changes.
tsuzuri_add_test(tst_livepreview SOURCES tst_livepreview.cpp LIBS tsuzuri_test_windows)
# The read-me's format on the last page, and the preview of an update.
tsuzuri_add_test(tst_form1_format SOURCES tst_form1_format.cpp
    LIBS tsuzuri_test_windows)
# Where the preview opens beside the wizard, on a screen of 1920 x 1080
# offscreen, as built and at twice the scale, and on 1280 x 800 at 1.5
# (853 x 533 logical, where the wizard makes the room).
tsuzuri_add_test(tst_previewplace SOURCES tst_previewplace.cpp
    LIBS tsuzuri_test_windows)
if(WIN32)
    # The frames as the system reports them.
    target_link_libraries(tst_previewplace PRIVATE dwmapi)
endif()
if(NOT TSUZURI_WINDOWS_TESTS)
    set(tsuzuri_screen_1080 "QT_QPA_PLATFORM=offscreen:configfile=${TSUZURI_TEST_DATA}/offscreen-1920x1080.json")
    set_tests_properties(tst_previewplace PROPERTIES
        ENVIRONMENT "${tsuzuri_screen_1080};${TSUZURI_TEST_ENV}")
    add_test(NAME tst_previewplace_2x COMMAND tst_previewplace)
    set_tests_properties(tst_previewplace_2x PROPERTIES
        ENVIRONMENT "${tsuzuri_screen_1080};QT_SCALE_FACTOR=2;${TSUZURI_TEST_ENV}"
        TIMEOUT 300)
    add_test(NAME tst_previewplace_150 COMMAND tst_previewplace)
    set_tests_properties(tst_previewplace_150 PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${TSUZURI_TEST_DATA}/offscreen-1280x800.json;QT_SCALE_FACTOR=1.5;${TSUZURI_TEST_ENV}"
        TIMEOUT 300)
endif()
if(TSUZURI_WINDOWS_TESTS)
    # Under wine with the real windows platform on an X server, in a wine
    # virtual desktop, where wine frames and places the windows: at 100 %
    # and at 150 % of the system's dots per inch on 1920 x 1080, and at
    # 150 % on 1280 x 800, 853 x 533 logical (previewplace_wine.sh). Each
    # brings its own X server and wine prefix; labelled slow.
    foreach(run "wine;96;1;1920x1080" "wine_150;144;1.5;1920x1080" "wine_150_1280x800;144;1.5;1280x800")
        list(GET run 0 suffix)
        list(GET run 1 dpi)
        list(GET run 2 scale)
        list(GET run 3 desktop)
        add_test(NAME tst_previewplace_${suffix}
            COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/previewplace_wine.sh
                    $<TARGET_FILE:tst_previewplace> ${CMAKE_BINARY_DIR}/previewplace-${suffix}
                    ${dpi} ${scale} ${desktop})
        set_tests_properties(tst_previewplace_${suffix} PROPERTIES
            ENVIRONMENT "${TSUZURI_WINE_ENV}"
            LABELS slow
            TIMEOUT 400)
    endforeach()
endif()
if(UNIX AND NOT APPLE AND NOT TSUZURI_WINDOWS_TESTS)
    # The same on a real X server (xcb under Xvfb) with a window manager,
    # which places and frames the windows (previewplace_x11.sh); labelled
    # slow. A screen of 1920 x 1080, as offscreen, and 1280 x 800 at 1.5.
    foreach(run "x11;1920x1080x24;1" "x11_150;1280x800x24;1.5")
        list(GET run 0 suffix)
        list(GET run 1 screen)
        list(GET run 2 scale)
        add_test(NAME tst_previewplace_${suffix}
            COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/previewplace_x11.sh ${screen}
                    $<TARGET_FILE:tst_previewplace>)
        set_tests_properties(tst_previewplace_${suffix} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=xcb;QT_SCALE_FACTOR=${scale};${TSUZURI_TEST_ENV};LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/x11_smoke.supp"
            SKIP_RETURN_CODE 77
            LABELS slow
            TIMEOUT 180)
    endforeach()
endif()
