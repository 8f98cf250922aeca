quildo_test(check_tests SOURCES check_test.cpp LIBS quildo_dict LABEL quick)

quildo_test(quildo_tool_tests SOURCES quildo_tool_test.cpp cut_file_test.cpp LIBS quildo_tool_runner quildo_dict LABEL process)
# The tests run the built program, and check the bundled samples with it.
add_dependencies(quildo_tool_tests quildo-tool samples)

quildo_test(multi_lookup_tests SOURCES multi_lookup_test.cpp LIBS quildo_tool_runner quildo_dict LABEL process)
add_dependencies(multi_lookup_tests quildo-tool samples)

find_package(nlohmann_json 3 REQUIRED)
quildo_test(json_output_tests SOURCES json_output_test.cpp LIBS quildo_tool_runner nlohmann_json::nlohmann_json LABEL process)
add_dependencies(json_output_tests quildo-tool)

quildo_test(base_form_lookup_tests SOURCES base_form_lookup_test.cpp
            LIBS quildo_tool_runner quildo_search nlohmann_json::nlohmann_json LABEL process)
add_dependencies(base_form_lookup_tests quildo-tool)
quildo_test(search_command_tests SOURCES search_command_test.cpp LIBS quildo_tool_runner nlohmann_json::nlohmann_json
            LABEL process)
add_dependencies(search_command_tests quildo-tool)
quildo_test(pattern_lookup_tests SOURCES pattern_lookup_test.cpp
            LIBS quildo_tool_runner nlohmann_json::nlohmann_json LABEL process)
add_dependencies(pattern_lookup_tests quildo-tool)
quildo_test(suggestion_tests SOURCES suggestions_test.cpp LIBS quildo_tool_runner nlohmann_json::nlohmann_json LABEL process)
add_dependencies(suggestion_tests quildo-tool)
quildo_test(folded_lookup_tool_tests SOURCES folded_lookup_tool_test.cpp LIBS quildo_tool_runner quildo_dict LABEL process)
add_dependencies(folded_lookup_tool_tests quildo-tool)
