# The embedded files, in the order of the generated name tables.
set(ORBISK_RESOURCE_FILES
    ${CMAKE_SOURCE_DIR}/resources/Full_Plugin_Cropped_2.jpg
    ${CMAKE_SOURCE_DIR}/resources/rainbow.png
    ${CMAKE_SOURCE_DIR}/resources/Sidebar_Slider.png
    ${CMAKE_SOURCE_DIR}/resources/SavePreset.jpeg
    ${CMAKE_SOURCE_DIR}/resources/next.png
    ${CMAKE_SOURCE_DIR}/resources/prev.png
    ${CMAKE_SOURCE_DIR}/resources/Quarvel_Help_Menu.png
    ${CMAKE_SOURCE_DIR}/resources/Maximize_arrow.png
    ${CMAKE_SOURCE_DIR}/resources/Minimize_arrow.png
    ${CMAKE_SOURCE_DIR}/resources/FactoryPresets.xml
    ${CMAKE_SOURCE_DIR}/resources/Shader.frag
    ${CMAKE_SOURCE_DIR}/resources/Shader.vert)

juce_add_binary_data(OrbiskResources
    HEADER_NAME BinaryData.h
    NAMESPACE BinaryData
    SOURCES ${ORBISK_RESOURCE_FILES})

# JUCE 7's builder re-runs only when the list of files changes, not when a
# file's content does; without this an edited picture or preset set would stay
# stale in an incremental build.
add_custom_command(
    OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_OrbiskResources/JuceLibraryCode/BinaryData1.cpp
    APPEND
    DEPENDS ${ORBISK_RESOURCE_FILES})
