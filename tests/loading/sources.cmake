# Tests of this folder: one sorted list per target.
list(APPEND NUMEXA_CORE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/BoxBlocksTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BoxPatternsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CylinderLayoutTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CylinderPatternsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LoadingInputsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LoadingPropertyTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LoadingRecordsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LoadingViewTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MaxLoadingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MinSurfaceTest.cpp)
list(APPEND NUMEXA_UI_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/LoadingPainterTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LoadingRecordsWindowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LoadingScreenTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LoadingTextsScreenTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LoadingViewWindowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LoadingWindowTest.cpp)
