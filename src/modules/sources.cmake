# Files of this folder. Append lines; do not rewrite lines others added.
list(APPEND NUMEXA_CORE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/Loan.cpp ${CMAKE_CURRENT_LIST_DIR}/ResultChart.cpp)
list(APPEND NUMEXA_UI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/MainFormLoan.cpp ${CMAKE_CURRENT_LIST_DIR}/MainFormResultChart.cpp)
