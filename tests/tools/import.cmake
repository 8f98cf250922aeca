find_package(ZLIB REQUIRED)
quildo_test(import_tests SOURCES import_test.cpp LIBS quildo_import LABEL process)
quildo_test(pronunciation_tests SOURCES pronunciation_test.cpp LIBS quildo_import LABEL quick)
# The tests run the build-time program itself.
add_dependencies(import_tests build-sample-dictionary)

quildo_test(import_source_tests SOURCES import_sources_test.cpp source_fixtures.cpp
            LIBS quildo_tool_runner quildo_dict quildo_import ZLIB::ZLIB LABEL process)
add_dependencies(import_source_tests quildo-tool)
