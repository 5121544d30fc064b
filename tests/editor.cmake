# Tests of this area are registered here with tsuzuri_add_test().

# The section list editor on page 3, the template dialog and the folder chooser.
tsuzuri_add_test(tst_sectioneditor SOURCES tst_sectioneditor.cpp LIBS tsuzuri_test_windows)
tsuzuri_add_test(tst_form4 SOURCES tst_form4.cpp LIBS tsuzuri_test_windows)
tsuzuri_add_test(tst_form2 SOURCES tst_form2.cpp LIBS tsuzuri_test_windows)
# Combos fitted to their entries: the drop-down's width, the chosen text's start.
tsuzuri_add_test(tst_combowidth SOURCES tst_combowidth.cpp LIBS tsuzuri_test_windows)
# Putting List2 in order, the lists' keys.
tsuzuri_add_test(tst_listorder SOURCES tst_listorder.cpp internalmove.h LIBS tsuzuri_test_windows)
# The label buttons: their clicks, the focus, assistive technology.
tsuzuri_add_test(tst_labelbutton SOURCES tst_labelbutton.cpp LIBS tsuzuri_test_windows)

# Real mouse drags in List2 through an X server (Xvfb, driven by xdotool);
# labelled slow, as every test that starts an X server.
if(UNIX AND NOT APPLE)
    add_executable(tst_listdrag_x11 tst_listdrag_x11.cpp internalmove.h)
    target_link_libraries(tst_listdrag_x11 PRIVATE Qt6::Test tsuzuri_test_windows)
    tsuzuri_precompile(tst_listdrag_x11 REUSE_FROM tsuzuri_test_windows)
    add_test(NAME tst_listdrag_x11
        COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/x11_run.sh $<TARGET_FILE:tst_listdrag_x11>)
    set_tests_properties(tst_listdrag_x11 PROPERTIES
        ENVIRONMENT "${TSUZURI_TEST_ENV};LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/x11_smoke.supp"
        SKIP_RETURN_CODE 77
        LABELS slow
        COST 50 # mostly waiting for the X server: started early, beside others
        TIMEOUT 180)
endif()
