# Tests of this folder: one sorted list per target.
list(APPEND NUMEXA_CORE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CalcSheetTableTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FitCurveSheetsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ListedFileProblemsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MonthFileHeadersTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MonthFileSafetyTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MonthFileTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SheetIdTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SheetListTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SheetRecordsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShortenedTextsTest.cpp)
list(APPEND NUMEXA_UI_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CalcSheetFunctionChoiceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeletedSheetShapeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HostileDataFilesWindowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SheetListScreenTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SheetReadBackScreenTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SheetSaveFailureTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SheetUiTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShortenedTextsUiTest.cpp)
