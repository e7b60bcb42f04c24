# Tests of this folder: one sorted list per target.
list(APPEND NUMEXA_CORE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/GuideLayoutTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GuidePagesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HoverGuidesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainMenuPagesTest.cpp)
list(APPEND NUMEXA_UI_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/GuideWindowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HintPlaceWindowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HoverWindowTest.cpp)
