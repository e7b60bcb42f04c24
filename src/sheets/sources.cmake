# Files of this folder: one sorted list per target.
list(APPEND NUMEXA_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CalcSheetTable.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FitCurveSheets.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MonthFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SheetId.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SheetList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SheetPaths.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SheetRecords.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SheetStore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShortenedTexts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WorkingSheet.cpp)
list(APPEND NUMEXA_UI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DBlistForm.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFormSheetPanel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFormSheetRead.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFormSheetUi.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFormSheets.cpp)
