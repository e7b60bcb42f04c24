# Files of this folder: one sorted list per target.
list(APPEND NUMEXA_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ChartCurves.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChartItems.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChartTransfer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ColumnValueText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RoiAnalysis.cpp)
list(APPEND NUMEXA_UI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/MainFormChartWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/X_YChartForm.cpp
    ${CMAKE_CURRENT_LIST_DIR}/X_YChartForm.h
    ${CMAKE_CURRENT_LIST_DIR}/X_YChartFormRoi.cpp)
