# quildo-tool's commands that change and make dictionary files, run as a
# program.
quildo_test(edit_command_tests SOURCES edit_commands_test.cpp LIBS quildo_tool_runner quildo_dict)
add_dependencies(edit_command_tests quildo-tool)
quildo_test(new_dictionary_tests SOURCES new_dictionary_test.cpp LIBS quildo_tool_runner quildo_import)
add_dependencies(new_dictionary_tests quildo-tool)
# Files and folders that may not be written, and a full disk.
quildo_test(access_failure_tests SOURCES access_failures_test.cpp LIBS quildo_tool_runner)
add_dependencies(access_failure_tests quildo-tool)
