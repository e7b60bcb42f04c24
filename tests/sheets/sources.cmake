# Tests of this folder. Append lines; do not rewrite lines others added.
list(APPEND NUMEXA_CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/SheetIdTest.cpp)
list(APPEND NUMEXA_CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/SheetRecordsTest.cpp)
list(APPEND NUMEXA_CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/MonthFileTest.cpp)
list(APPEND NUMEXA_CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/SheetListTest.cpp)
