# Tests of this area are registered here with tsuzuri_add_test().

# The main window, its navigation and Finish, the preview.
tsuzuri_add_test(tst_form1 SOURCES tst_form1.cpp tst_form1_support.h LIBS tsuzuri_ui)
tsuzuri_add_test(tst_form1_navigation SOURCES tst_form1_navigation.cpp tst_form1_support.h
    LIBS tsuzuri_ui)
tsuzuri_add_test(tst_form1_finish SOURCES tst_form1_finish.cpp tst_form1_support.h
    LIBS tsuzuri_ui)
tsuzuri_add_test(tst_form3 SOURCES tst_form3.cpp tst_form1_support.h LIBS tsuzuri_ui)
