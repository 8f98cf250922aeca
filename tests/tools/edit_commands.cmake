# quildo-tool's commands that change and make dictionary files, run as a
# program.
quildo_test(edit_command_tests SOURCES edit_commands_test.cpp damaged_block_edits_test.cpp LIBS quildo_tool_runner quildo_dict LABEL process)
add_dependencies(edit_command_tests quildo-tool)
quildo_test(new_dictionary_tests SOURCES new_dictionary_test.cpp LIBS quildo_tool_runner quildo_import LABEL process)
add_dependencies(new_dictionary_tests quildo-tool)
quildo_test(journal_safety_tests SOURCES journal_safety_test.cpp LIBS quildo_tool_runner LABEL process)
add_dependencies(journal_safety_tests quildo-tool)
# Files and folders that may not be written, a full disk, and a converter
# that cannot be opened, which a library loaded in front of the C library
# simulates.
add_library(quildo_no_iconv MODULE no_iconv.cpp)
quildo_test(access_failure_tests SOURCES access_failures_test.cpp LIBS quildo_tool_runner LABEL process)
target_compile_definitions(access_failure_tests PRIVATE QUILDO_NO_ICONV_LIBRARY="$<TARGET_FILE:quildo_no_iconv>")
add_dependencies(access_failure_tests quildo-tool quildo_no_iconv)
