# Files of this folder. Append lines; do not rewrite lines others added.
list(APPEND NUMEXA_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ChartCurves.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartTransfer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColumnValueText.cpp)
list(APPEND NUMEXA_UI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/MainFormChartWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/X_YChartForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/X_YChartForm.h)
