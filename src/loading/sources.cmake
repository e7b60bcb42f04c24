# Files of this folder: one sorted list per target.
list(APPEND NUMEXA_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/BoxBlocks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BoxPatterns.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CylinderGroups.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CylinderPatterns.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CylinderPositions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LoadingInputs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LoadingRecords.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LoadingView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MaxLoading.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MinSurface.cpp)
list(APPEND NUMEXA_UI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/LoadingPainter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LoadingViewDriver.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MaxLoadingForm.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MaxLoadingFormDesign.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MaxLoadingFormRecords.cpp)
