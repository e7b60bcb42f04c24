# Files of this folder: one sorted list per target.
list(APPEND NUMEXA_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DateTimeValue.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SeriesRules.cpp)
list(APPEND NUMEXA_UI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/InputDateTimeForm.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFormDialogs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/YesNoOkMessForm.cpp)
