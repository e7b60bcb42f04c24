# Files of this folder: one sorted list per target.
list(APPEND NUMEXA_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ColumnProgram.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Evaluator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Expression.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FieldNavigation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FormulaDisplay.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FormulaEditRules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeypadRules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MatrixInput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Messages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NumberText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RowPool.cpp)
list(APPEND NUMEXA_UI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/FormulaFontAdvances.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FormulaLabels.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFormDisplay.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFormEdit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFormEvaluate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFormKeypad.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFormMatrix.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFormMessages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFormNavigation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFormNumbers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFormReset.cpp)
