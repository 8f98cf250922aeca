quildo_test(repair_tests SOURCES repair_test.cpp LIBS quildo_tool_runner quildo_dict LABEL process)
add_dependencies(repair_tests quildo-tool)
