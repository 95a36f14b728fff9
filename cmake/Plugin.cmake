# The plug-in: JUCE and all of our code compiled once into the static library
# "Orbisk" (the shared code), which the standalone application and every test link.
juce_add_plugin(Orbisk
    PRODUCT_NAME "Orbisk"
    COMPANY_NAME "Halvenmoor Audio"
    BUNDLE_ID "com.halvenmoor.orbisk"
    PLUGIN_MANUFACTURER_CODE Hlvm
    PLUGIN_CODE Orbk
    FORMATS Standalone
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    COPY_PLUGIN_AFTER_BUILD FALSE)

file(GLOB ORBISK_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/processor/*.cpp
    ${CMAKE_SOURCE_DIR}/view/*.cpp
    ${CMAKE_SOURCE_DIR}/editor/*.cpp)
target_sources(Orbisk PRIVATE ${ORBISK_SOURCES})
set_source_files_properties(${ORBISK_SOURCES} PROPERTIES
    COMPILE_OPTIONS "${ORBISK_WARNINGS};${ORBISK_FP_FLAGS}")

target_include_directories(Orbisk PUBLIC ${CMAKE_SOURCE_DIR})

target_compile_definitions(Orbisk
    PUBLIC
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_JACK=1
        JUCE_ALSA=1
        JUCE_MODAL_LOOPS_PERMITTED=1
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        ORBISK_VERSION_STRING="${PROJECT_VERSION}")

target_link_libraries(Orbisk
    PRIVATE
        OrbiskResources
        juce::juce_audio_utils
        juce::juce_opengl
    PUBLIC
        juce::juce_recommended_config_flags)

# Everything that links the shared code (tests, benchmarks, fuzzers) needs the
# module headers and the same configuration macros the library was built with.
function(orbisk_link_core target)
    target_include_directories(${target} PRIVATE
        $<TARGET_PROPERTY:Orbisk,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE
        $<TARGET_PROPERTY:Orbisk,COMPILE_DEFINITIONS>)
    target_link_libraries(${target} PRIVATE Orbisk OrbiskResources)
endfunction()
