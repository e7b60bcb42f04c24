# Files of this folder. Append lines; do not rewrite lines others added.
list(APPEND NUMEXA_CORE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/NumberText.cpp)
list(APPEND NUMEXA_CORE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/Messages.cpp)
list(APPEND NUMEXA_UI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/MainFormMessages.cpp ${CMAKE_CURRENT_LIST_DIR}/MainFormNumbers.cpp)
list(APPEND NUMEXA_CORE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/FormulaDisplay.cpp)
list(APPEND NUMEXA_UI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/MainFormDisplay.cpp)
