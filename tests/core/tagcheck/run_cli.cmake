# Runs vellumark-cli once and checks what it did: its exit status and, when given, its whole
# output against a file, patterns its output must or must not match, and a pattern for its
# messages. Arguments are separated by "|".
#
#   cmake -DCLI=<program> -DARGS=<a|b|...> -DEXIT=<status> [-DOUT_FILE=<file>]
#         [-DOUT_REGEX=<re>] [-DOUT_NOT_REGEX=<re>] [-DERR_REGEX=<re>] -P run_cli.cmake
string(REPLACE "|" ";" arguments "${ARGS}")
execute_process(COMMAND "${CLI}" ${arguments}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)

set(failures "")
if(NOT status STREQUAL EXIT)
    string(APPEND failures "exit status ${status}, expected ${EXIT}\n")
endif()
if(DEFINED OUT_FILE)
    file(READ "${OUT_FILE}" expected)
    if(NOT out STREQUAL expected)
        string(APPEND failures "the output differs from ${OUT_FILE}\n")
    endif()
endif()
if(DEFINED OUT_REGEX AND NOT out MATCHES "${OUT_REGEX}")
    string(APPEND failures "the output does not match: ${OUT_REGEX}\n")
endif()
if(DEFINED OUT_NOT_REGEX AND out MATCHES "${OUT_NOT_REGEX}")
    string(APPEND failures "the output matches: ${OUT_NOT_REGEX}\n")
endif()
if(DEFINED ERR_REGEX AND NOT err MATCHES "${ERR_REGEX}")
    string(APPEND failures "the messages do not match: ${ERR_REGEX}\n")
endif()
if(failures)
    message(FATAL_ERROR "${failures}--- output:\n${out}--- messages:\n${err}")
endif()
