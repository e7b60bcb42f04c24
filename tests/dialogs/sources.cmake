# Tests of this folder: one sorted list per target.
list(APPEND NUMEXA_CORE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DateTimeValueTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SeriesRulesTest.cpp)
list(APPEND NUMEXA_UI_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DateTimeKeysWindowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DialogsUiTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MatrixInputUiTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MatrixKeysWindowTest.cpp)
