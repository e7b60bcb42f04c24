# Files of this folder: one sorted list per target.
list(APPEND NUMEXA_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ChartValueFormat.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileSystem.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RunClock.cpp)
list(APPEND NUMEXA_UI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Chart.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Chart.h
    ${CMAKE_CURRENT_LIST_DIR}/HoldArrows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HoldButton.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MessageBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PaintBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Pictures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Widgets.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Widgets.h
    ${CMAKE_CURRENT_LIST_DIR}/WindowFrame.cpp)
