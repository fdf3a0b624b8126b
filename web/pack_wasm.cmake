# Writes OUT: the WebAssembly IN gzip-compressed (no name, no time: the same bytes every build),
# in base64 on one line, for the page to unpack with the browser's DecompressionStream.
cmake_policy(VERSION 3.25)
# zopfli writes the same gzip format 5 % smaller than gzip -9 (the page's size bound needs it).
if(ZOPFLI)
  execute_process(COMMAND ${ZOPFLI} -c ${IN} OUTPUT_FILE ${OUT}.gz RESULT_VARIABLE failed)
else()
  execute_process(COMMAND ${GZIP} -9 -n -c ${IN} OUTPUT_FILE ${OUT}.gz RESULT_VARIABLE failed)
endif()
if(failed)
  message(FATAL_ERROR "gzip ${IN}: ${failed}")
endif()
execute_process(COMMAND ${BASE64} -w 0 ${OUT}.gz OUTPUT_FILE ${OUT} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "base64 ${OUT}.gz: ${failed}")
endif()
file(REMOVE ${OUT}.gz)
