# Files of this folder. Append lines; do not rewrite lines others added.
list(APPEND NUMEXA_CORE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/RunClock.cpp)
list(APPEND NUMEXA_UI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Widgets.h ${CMAKE_CURRENT_LIST_DIR}/Widgets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MessageBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Pictures.cpp)
list(APPEND NUMEXA_CORE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/FileSystem.cpp)
list(APPEND NUMEXA_UI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/HoldArrows.cpp)
