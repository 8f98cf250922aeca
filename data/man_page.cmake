# cmake -DPROGRAM=... -DCONVERTER=... -DNAME=... -DVERSION=... -DOUTPUT=... -P man_page.cmake
# The manual page of a built program, from what its --help prints.
execute_process(
  COMMAND ${PROGRAM} --help
  COMMAND ${CONVERTER} ${NAME} ${VERSION} ${OUTPUT}
  RESULTS_VARIABLE results)
foreach(result IN LISTS results)
  if(NOT result EQUAL 0)
    file(REMOVE ${OUTPUT})
    message(FATAL_ERROR "${NAME} --help did not give a manual page (${results})")
  endif()
endforeach()
