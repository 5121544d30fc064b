# Tests of this area are registered here with tsuzuri_add_test().
tsuzuri_add_test(tst_hostile SOURCES tst_hostile.cpp LIBS tsuzuri_template)
tsuzuri_add_test(tst_walk SOURCES tst_walk.cpp internalmove.h LIBS tsuzuri_ui)
# Under the sanitizers and wine each step costs several times what it costs
# here; there every seed walks a shorter way (the plain build the whole way).
if(TSUZURI_SANITIZE OR TSUZURI_WINDOWS_TESTS)
    set_property(TEST tst_walk APPEND PROPERTY ENVIRONMENT TSUZURI_WALK_STEPS=300)
endif()
# The longest test of the suite starts first, so that the short ones fill
# the other cores beside it instead of it running alone at the end.
set_tests_properties(tst_walk PROPERTIES COST 100)
