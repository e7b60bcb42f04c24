# Tests of this folder. Append lines; do not rewrite lines others added.
list(APPEND NUMEXA_CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/LoanTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ResultChartTest.cpp)
list(APPEND NUMEXA_UI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/LoanUiTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ResultChartWindowTest.cpp)
