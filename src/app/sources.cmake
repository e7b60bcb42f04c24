# Files of this folder: one sorted list per target.
list(APPEND NUMEXA_UI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Application.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainForm.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainForm.h
    ${CMAKE_CURRENT_LIST_DIR}/MainFormDesign.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFormMenu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFormModes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFormResetClear.cpp)
