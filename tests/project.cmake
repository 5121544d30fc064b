# The project reader, on small projects made by the test (git among them).
tsuzuri_add_test(tst_project SOURCES tst_project.cpp LIBS tsuzuri_project tsuzuri_document)
