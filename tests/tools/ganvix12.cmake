# The configurator: its file writer and --write command line, and one run of
# the built program. The program itself needs Qt.
if(NOT QUILDO_HAVE_QT)
  return()
endif()
quildo_test(ganvix12_tests SOURCES ganvix12_test.cpp LIBS quildo_ganvix12 quildo_app quildo_tool_runner LABEL process)
add_dependencies(ganvix12_tests ganvix12)

add_executable(ganvix12_window_tests ganvix12_window_test.cpp)
target_link_libraries(ganvix12_window_tests PRIVATE quildo_ganvix12_window Qt6::Test GTest::gtest_main)
quildo_discover_tests(ganvix12_window_tests LABEL quick
  PROPERTIES ${QUILDO_TEST_PROPERTIES} TIMEOUT 60)
