# Files of this folder. Append lines; do not rewrite lines others added.
list(APPEND NUMEXA_CORE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/GridModel.cpp)
list(APPEND NUMEXA_UI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/MainFormTable.cpp)
list(APPEND NUMEXA_CORE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ColumnStatistics.cpp)
list(APPEND NUMEXA_CORE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ColumnClassify.cpp)
list(APPEND NUMEXA_CORE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/GridTableModel.cpp)
list(APPEND NUMEXA_UI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/GridCellDelegate.cpp)
