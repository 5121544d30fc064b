# Tests of this area are registered here with tsuzuri_add_test().
tsuzuri_add_test(tst_template SOURCES tst_template.cpp LIBS tsuzuri_template)
tsuzuri_add_test(tst_kanryou SOURCES tst_kanryou.cpp LIBS tsuzuri_document tsuzuri_template)
tsuzuri_add_test(tst_readmefile SOURCES tst_readmefile.cpp LIBS tsuzuri_document)
