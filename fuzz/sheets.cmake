# fuzz_sheets: arbitrary bytes into the month-file scan and the record decoders.
# Run: fuzz_sheets -max_total_time=60 -dict=${CMAKE_CURRENT_LIST_DIR}/sheets.dict
add_executable(fuzz_sheets ${CMAKE_CURRENT_LIST_DIR}/fuzz_sheets.cpp)
target_link_libraries(fuzz_sheets PRIVATE numexa_core)
target_compile_options(fuzz_sheets PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_options(fuzz_sheets PRIVATE -fsanitize=fuzzer,address,undefined)
