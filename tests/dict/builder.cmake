quildo_test(builder_tests SOURCES builder_test.cpp LIBS quildo_dict LABEL quick)
