# Files of this folder: one sorted list per target.
list(APPEND NUMEXA_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Determinant.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FitCurve.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FitDriver.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FitInput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FitPolynomial.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FitShow.cpp)
list(APPEND NUMEXA_UI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/FRatioTableModel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FitChartAxes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFormFit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFormFitInput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFormFitSheets.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFormFitSwitch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFormLoadFitCurve.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReadFitCurveForm.cpp)
