# Several quildo-tool programs editing one file at once, killed, or stopped
# by the file-size limit.
quildo_test(concurrent_edit_tests SOURCES concurrent_edits_test.cpp LIBS quildo_tool_runner quildo_dict LABEL process)
add_dependencies(concurrent_edit_tests quildo-tool)
