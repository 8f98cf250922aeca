# The configurator: its file writer and --write command line, and one run of
# the built program. The program itself needs Qt.
if(NOT QUILDO_HAVE_QT)
  return()
endif()
quildo_test(ganvix12_tests SOURCES ganvix12_test.cpp LIBS quildo_ganvix12 quildo_app quildo_tool_runner)
add_dependencies(ganvix12_tests ganvix12)
