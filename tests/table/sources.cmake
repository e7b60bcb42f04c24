# Tests of this folder: one sorted list per target.
list(APPEND NUMEXA_CORE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ColumnClassifyTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ColumnStatisticsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GridSearchTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GridTableModelTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeptColumnStateTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SeriesClipboardTest.cpp)
list(APPEND NUMEXA_UI_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ColumnOpsClipboardTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ColumnWidthTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FoundCellTypingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GridCellDelegateTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SeriesDialogWindowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShapesSearchTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TableMouseTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TablePasteTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TableResetClickTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TableToolsScreenTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TableTypingStatisticsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TableWindowTest.cpp)
