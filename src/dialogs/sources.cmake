# Files of this folder. Append lines; do not rewrite lines others added.
list(APPEND NUMEXA_UI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/InputDateTimeForm.cpp)
list(APPEND NUMEXA_UI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/MainFormDialogs.cpp)
list(APPEND NUMEXA_CORE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/DateTimeValue.cpp ${CMAKE_CURRENT_LIST_DIR}/SeriesRules.cpp)
list(APPEND NUMEXA_UI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/YesNoOkMessForm.cpp)
