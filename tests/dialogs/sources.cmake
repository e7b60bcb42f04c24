# Tests of this folder. Append lines; do not rewrite lines others added.
list(APPEND NUMEXA_CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/DateTimeValueTest.cpp ${CMAKE_CURRENT_LIST_DIR}/SeriesRulesTest.cpp)
list(APPEND NUMEXA_UI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/MatrixInputUiTest.cpp)
list(APPEND NUMEXA_UI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/DialogsUiTest.cpp)
list(APPEND NUMEXA_UI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/MatrixKeysWindowTest.cpp)
