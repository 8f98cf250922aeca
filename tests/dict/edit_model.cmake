quildo_test(edit_model_tests SOURCES edit_model_test.cpp edit_interruption_test.cpp LIBS quildo_dict LABEL stress)
