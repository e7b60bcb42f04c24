# Files of this folder. Append lines; do not rewrite lines others added.
list(APPEND NUMEXA_UI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/MainFormGuide.cpp)
list(APPEND NUMEXA_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/GuideLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GuidePageTexts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GuidePages.cpp)
