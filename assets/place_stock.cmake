# Puts the stock archive into the program folder while its stock folder U33 is
# missing there; a program folder whose stock is unpacked is left as it is. Says
# which of the three it found.
# cmake -DARCHIVE=<built STOCK.ZIP> -DFOLDER=<program folder> -P place_stock.cmake
file(GLOB stock_folder LIST_DIRECTORIES true "${FOLDER}/[Uu]33")
set(placed "${FOLDER}/STOCK.ZIP")
if(stock_folder)
  message(STATUS "STOCK.ZIP not copied: the program folder holds its stock folder U33")
  return()
endif()
if(EXISTS "${placed}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${ARCHIVE}" "${placed}" RESULT_VARIABLE differs)
  if(differs EQUAL 0)
    message(STATUS "STOCK.ZIP not copied: the program folder holds it already (U33 is unpacked from it at the start)")
    return()
  endif()
endif()
file(COPY_FILE "${ARCHIVE}" "${placed}")
message(STATUS "STOCK.ZIP copied into the program folder (U33 is unpacked from it at the start)")
