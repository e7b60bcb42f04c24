# Files of this folder: one sorted list per target.
list(APPEND NUMEXA_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ClipboardText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ColumnClassify.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ColumnStatistics.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GridModel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GridSearch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GridShapes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GridTableModel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SeriesText.cpp)
list(APPEND NUMEXA_UI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/GridCellDelegate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFormColumnOps.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFormSearch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFormShapes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFormTable.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFormTableEdit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFormTableMouse.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFormTableStatistics.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UpDownButton.cpp)
