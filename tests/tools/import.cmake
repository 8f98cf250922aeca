quildo_test(import_tests SOURCES import_test.cpp LIBS quildo_import)
# The tests run the build-time program itself.
add_dependencies(import_tests build-sample-dictionary)
