# The project reader, on small projects made by the test (git among them).
tsuzuri_add_test(tst_project SOURCES tst_project.cpp LIBS tsuzuri_project tsuzuri_document tsuzuri_test_files)
# A Windows program's version resource as facts.
tsuzuri_add_test(tst_programsource SOURCES tst_programsource.cpp LIBS tsuzuri_project)
# The read-mes checked against the project (the release gate), run as the
# program on a small project made by the test.
tsuzuri_add_test(tst_releasegate SOURCES tst_releasegate.cpp
    LIBS tsuzuri_commandline tsuzuri_platform tsuzuri_test_files
    POSIX_ONLY "the commands are tested under wine by commandline_wine.sh")
if(TARGET tst_releasegate)
    target_compile_definitions(tst_releasegate PRIVATE TSUZURI_PROGRAM="$<TARGET_FILE:tsuzuri>")
    add_dependencies(tst_releasegate tsuzuri)
endif()
# The pre-commit hook, run by Debian's pre-commit on a repository made by
# the test (skipped where pre-commit is not installed). A few seconds.
if(UNIX AND NOT CMAKE_CROSSCOMPILING)
    add_test(NAME precommit_hook
        COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/precommit_hook.sh $<TARGET_FILE_DIR:tsuzuri>
                ${PROJECT_SOURCE_DIR})
    set_tests_properties(precommit_hook PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${TSUZURI_TEST_ENV}")
endif()
