# Tests of this area are registered here with tsuzuri_add_test().

# The section list editor on page 3, the template dialog and the folder chooser.
tsuzuri_add_test(tst_sectioneditor SOURCES tst_sectioneditor.cpp tst_form1_support.h
    LIBS tsuzuri_ui)
tsuzuri_add_test(tst_form4 SOURCES tst_form4.cpp tst_form1_support.h LIBS tsuzuri_ui)
tsuzuri_add_test(tst_form2 SOURCES tst_form2.cpp tst_form1_support.h LIBS tsuzuri_ui)
# Putting List2 in order, the lists' keys.
tsuzuri_add_test(tst_listorder SOURCES tst_listorder.cpp tst_form1_support.h internalmove.h
    LIBS tsuzuri_ui)
# The label buttons: their clicks, the focus, assistive technology.
tsuzuri_add_test(tst_labelbutton SOURCES tst_labelbutton.cpp tst_form1_support.h LIBS tsuzuri_ui)

# Real mouse drags in List2 through an X server (Xvfb, driven by xdotool);
# labelled slow, as every test that starts an X server.
if(UNIX AND NOT APPLE)
    add_executable(tst_listdrag_x11 tst_listdrag_x11.cpp tst_form1_support.h internalmove.h)
    target_link_libraries(tst_listdrag_x11 PRIVATE Qt6::Test tsuzuri_ui)
    add_test(NAME tst_listdrag_x11
        COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/x11_run.sh $<TARGET_FILE:tst_listdrag_x11>)
    set_tests_properties(tst_listdrag_x11 PROPERTIES
        ENVIRONMENT "${TSUZURI_TEST_ENV};LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/x11_smoke.supp"
        SKIP_RETURN_CODE 77
        LABELS slow
        TIMEOUT 180)
endif()
