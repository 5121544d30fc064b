# Tests of this area are registered here with tsuzuri_add_test().

# The section list editor on page 3, the template dialog and the folder chooser.
tsuzuri_add_test(tst_sectioneditor SOURCES tst_sectioneditor.cpp tst_form1_support.h
    LIBS tsuzuri_ui)
tsuzuri_add_test(tst_form4 SOURCES tst_form4.cpp tst_form1_support.h LIBS tsuzuri_ui)
tsuzuri_add_test(tst_form2 SOURCES tst_form2.cpp tst_form1_support.h LIBS tsuzuri_ui)
# Putting List2 in order, the lists' keys, the label buttons to assistive technology.
tsuzuri_add_test(tst_listorder SOURCES tst_listorder.cpp tst_form1_support.h internalmove.h
    LIBS tsuzuri_ui)
