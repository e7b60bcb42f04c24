# Tests of this folder: one sorted list per target.
list(APPEND NUMEXA_CORE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ChartValueFormatTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileSystemTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlainFilesOnlyTest.cpp)
list(APPEND NUMEXA_UI_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ChartTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HoldArrowsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HoldButtonTest.cpp)
