# --help and --version of the three programs; two of them need Qt.
if(NOT QUILDO_HAVE_QT)
  return()
endif()
quildo_test(terminal_answer_tests SOURCES terminal_answers_test.cpp LIBS quildo_tool_runner quildo_version LABEL process)
add_dependencies(terminal_answer_tests quildo quildo-tool ganvix12)
