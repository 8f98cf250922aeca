# Every file a program writes by name, whatever the name is; run on the
# built programs.
quildo_test(written_file_tests SOURCES written_file_test.cpp LIBS quildo_tool_runner LABEL process)
add_dependencies(written_file_tests quildo-tool)
if(QUILDO_HAVE_QT)
  add_dependencies(written_file_tests ganvix12)
  target_compile_definitions(written_file_tests PRIVATE QUILDO_TEST_GANVIX12)
endif()
