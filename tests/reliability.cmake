# Tests of this area are registered here with tsuzuri_add_test().
