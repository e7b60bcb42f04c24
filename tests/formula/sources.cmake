# Tests of this folder: one sorted list per target.
list(APPEND NUMEXA_CORE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ColumnFormatTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ColumnProgramTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EvaluatorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ExpressionTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FieldNavigationTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FormulaDisplayTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FormulaEditRulesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeypadRulesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MatrixInputTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MessagesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ModuleProgramTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NumberTextFormatterTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NumberTextTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RowPoolTest.cpp)
list(APPEND NUMEXA_UI_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CalculatorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FieldLayoutTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FormulaFontAdvancesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeypadNavigationTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResultSeenWholeTest.cpp)
