# Tests of this folder: one sorted list per target.
list(APPEND NUMEXA_UI_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DemonstrationRestartTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DesktopWindowsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFormTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ModeScreensTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ModeWalkTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScreenPlacementTest.cpp)
