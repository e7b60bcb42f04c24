# Tests of this folder: one sorted core list, one sorted UI list.
list(APPEND NUMEXA_CORE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/GeneralEquationTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LoanTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PolynomialEquationTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResultChartTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SpectrumAnalysisTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SpectrumRangeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SpectrumRecordedPeaksTest.cpp)
list(APPEND NUMEXA_UI_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/EquationRoadsWindowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EquationUiTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LoanUiTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ModuleOutcomesWindowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ModuleResultTablesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResultChartWindowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SpectrumSheetPanelTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SpectrumUiTest.cpp)
