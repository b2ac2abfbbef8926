# Runs clang-tidy with the project's naming rule on the sample and expects a report of
# exactly the names that end in "Wrong".
execute_process(COMMAND ${TIDY} --config-file=${CONFIG} ${SAMPLE} -- -std=c++20
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0)
  message(FATAL_ERROR "clang-tidy passed a sample that breaks the rule:\n${out}${err}")
endif()
string(REGEX MATCHALL "invalid case style for [a-z ]+ '[A-Za-z_]+'" found "${out}")
list(REMOVE_DUPLICATES found)
list(SORT found)
set(expected
    "invalid case style for constexpr variable 'tileCountWrong'"
    "invalid case style for local variable 'CellWrong'"
    "invalid case style for method 'paintWrong'"
    "invalid case style for parameter 'RowWrong'"
    "invalid case style for private member 'LevelWrong'"
    "invalid case style for public member 'rowWrong'")
list(SORT expected)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "expected:\n${expected}\nfound:\n${found}\n${out}")
endif()
message(STATUS "the rule finds: ${found}")
