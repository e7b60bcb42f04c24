# Tests of this folder: one sorted list per target.
list(APPEND NUMEXA_CORE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ChartCurvesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChartTransferTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RoiAnalysisTest.cpp)
list(APPEND NUMEXA_UI_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ChartCommaCountWindowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChartHintsAndNamesScreenTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChartRoiUiTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChartWindowScreenTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChartWindowUiTest.cpp)
