# Files of this folder. Append lines; do not rewrite lines others added.
list(APPEND NUMEXA_UI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Application.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainForm.h
  ${CMAKE_CURRENT_LIST_DIR}/MainForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainFormDesign.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainFormMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainFormModes.cpp)
list(APPEND NUMEXA_UI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/MainFormResetClear.cpp)
