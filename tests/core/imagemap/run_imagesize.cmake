# Writes the test pictures afresh with ImageMagick and checks that vellumark-cli imagesize
# gives each the width and height ImageMagick's identify reads back from it.
#
#   cmake -DCLI=<program> -DSCRIPT=<make-test-pictures.sh> -DBASH=<bash> -DCONVERT=<convert>
#         -DIDENTIFY=<identify> -DFOLDER=<output folder> -P run_imagesize.cmake
file(REMOVE_RECURSE "${FOLDER}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env CONVERT=${CONVERT} IDENTIFY=${IDENTIFY}
                        "${BASH}" "${SCRIPT}" "${FOLDER}"
                RESULT_VARIABLE status OUTPUT_VARIABLE made ERROR_VARIABLE made_err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the pictures could not be made (${status}):\n${made}${made_err}")
endif()

file(STRINGS "${FOLDER}/sizes.txt" lines REGEX "^[^#]")
set(files "")
set(expected "")
foreach(line IN LISTS lines)
    if(NOT line MATCHES "^([^ ]+) ([0-9]+) ([0-9]+)$")
        message(FATAL_ERROR "sizes.txt has a line without name, width and height: ${line}")
    endif()
    list(APPEND files "${FOLDER}/${CMAKE_MATCH_1}")
    string(APPEND expected "${FOLDER}/${CMAKE_MATCH_1}\t${CMAKE_MATCH_2}x${CMAKE_MATCH_3}\n")
endforeach()
if(NOT files)
    message(FATAL_ERROR "sizes.txt lists no pictures")
endif()

execute_process(COMMAND "${CLI}" imagesize ${files}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out STREQUAL expected)
    message(FATAL_ERROR "exit status ${status}\n--- expected (identify):\n${expected}"
                        "--- output:\n${out}--- messages:\n${err}")
endif()
