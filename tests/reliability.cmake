# Tests of this area are registered here with tsuzuri_add_test().
tsuzuri_add_test(tst_hostile SOURCES tst_hostile.cpp LIBS tsuzuri_template)
tsuzuri_add_test(tst_walk SOURCES tst_walk.cpp internalmove.h LIBS tsuzuri_ui)
