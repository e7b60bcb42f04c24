# Files of this folder: one sorted list per target.
list(APPEND NUMEXA_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/GuideLayout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GuidePageTexts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GuidePages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GuidePictureData.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HoverGuides.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainMenuPages.cpp)
list(APPEND NUMEXA_UI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/GuidePictures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFormGuide.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFormHover.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFormMainMenuGuide.cpp)
