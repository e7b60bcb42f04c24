# Tests of this folder. Append lines; do not rewrite lines others added.
list(APPEND NUMEXA_UI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/MainFormTest.cpp)
list(APPEND NUMEXA_UI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScreenPlacementTest.cpp)
list(APPEND NUMEXA_UI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ModeScreensTest.cpp)
list(APPEND NUMEXA_UI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ModeWalkTest.cpp)
