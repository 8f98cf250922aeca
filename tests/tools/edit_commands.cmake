# quildo-tool's commands that change and make dictionary files, run as a
# program.
quildo_test(edit_command_tests SOURCES edit_commands_test.cpp damaged_block_edits_test.cpp LIBS quildo_tool_runner quildo_dict)
add_dependencies(edit_command_tests quildo-tool)
quildo_test(new_dictionary_tests SOURCES new_dictionary_test.cpp LIBS quildo_tool_runner quildo_import)
add_dependencies(new_dictionary_tests quildo-tool)
quildo_test(journal_safety_tests SOURCES journal_safety_test.cpp LIBS quildo_tool_runner)
add_dependencies(journal_safety_tests quildo-tool)
