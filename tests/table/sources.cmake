# Tests of this folder. Append lines; do not rewrite lines others added.
list(APPEND NUMEXA_CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ColumnStatisticsTest.cpp)
list(APPEND NUMEXA_CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ColumnClassifyTest.cpp)
list(APPEND NUMEXA_CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/GridTableModelTest.cpp)
list(APPEND NUMEXA_UI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/GridCellDelegateTest.cpp)
