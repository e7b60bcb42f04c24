# Tests of this folder. Append lines; do not rewrite lines others added.
list(APPEND NUMEXA_CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/NumberTextTest.cpp)
list(APPEND NUMEXA_CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/MessagesTest.cpp)
list(APPEND NUMEXA_CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/FormulaDisplayTest.cpp)
list(APPEND NUMEXA_CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/FormulaEditRulesTest.cpp)
list(APPEND NUMEXA_CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/KeypadRulesTest.cpp)
