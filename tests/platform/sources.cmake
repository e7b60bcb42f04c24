# Tests of this folder. Append lines; do not rewrite lines others added.
list(APPEND NUMEXA_CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/FileSystemTest.cpp)
list(APPEND NUMEXA_CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ChartValueFormatTest.cpp)
list(APPEND NUMEXA_UI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ChartTest.cpp)
list(APPEND NUMEXA_UI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/HoldArrowsTest.cpp)
list(APPEND NUMEXA_UI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/HoldButtonTest.cpp)
