# The Debian package that scripts/package.sh makes in build-package/: a
# release build of its own, installed under /usr with templates in the
# user's data folder. package_build makes or updates it; the others read it.
# All are labelled slow (a second build, lintian, an X server).
set(check ${CMAKE_CURRENT_SOURCE_DIR}/package_check.sh)
add_test(NAME package_build COMMAND bash ${check} build ${TSUZURI_DEB_VERSION})
# A build of its own, and the start of the checks that wait for it: it
# starts first (COST), beside the short tests.
set_tests_properties(package_build PROPERTIES FIXTURES_SETUP tsuzuri_package TIMEOUT 1800
    LABELS slow COST 200)
foreach(part control files lint run)
    add_test(NAME package_${part} COMMAND bash ${check} ${part} ${TSUZURI_DEB_VERSION})
    set_tests_properties(package_${part} PROPERTIES FIXTURES_REQUIRED tsuzuri_package TIMEOUT 300
        LABELS slow)
endforeach()
