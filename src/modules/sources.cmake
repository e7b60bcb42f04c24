# Files of this folder: one sorted core list, one sorted UI list.
list(APPEND NUMEXA_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/GeneralEquation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Loan.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PolynomialEquation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResultChart.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SpectrumAnalysis.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SpectrumInput.cpp)
list(APPEND NUMEXA_UI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/MainFormEquations.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFormLoan.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFormResultChart.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFormSpectrum.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFormSpectrumSheets.cpp)
