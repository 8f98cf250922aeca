quildo_test(edit_tests SOURCES dictionary_file_test.cpp edit_test.cpp edit_mend_test.cpp index_slot_test.cpp edit_follow_test.cpp shared_reader_test.cpp LIBS quildo_dict LABEL quick)
