# Look-ups, translation searches and edits at once for five thousand actions,
# through the dictionary set and the search workers.
quildo_test(search_stress_tests SOURCES stress_test.cpp LIBS quildo_app quildo_search LABEL stress)
