# Tests of this folder: one sorted list per target.
list(APPEND NUMEXA_CORE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DeterminantTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FitCurveTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FitDriverTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FitPolynomialTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FitShowTest.cpp)
list(APPEND NUMEXA_UI_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/FitRangeWindowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FitSheetWindowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FitWindowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FittingCtrlKeysTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FittingFieldColoursTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReadFitCurveScreenTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReadFitCurveWindowTest.cpp)
