# Every JUCE module the project uses, compiled once into one static library with
# the project-wide definitions. Targets above the engine link it.
add_library(vonta_juce STATIC)
target_link_libraries(vonta_juce
    PRIVATE
        juce::juce_core
        juce::juce_events
        juce::juce_data_structures
        juce::juce_graphics
        juce::juce_gui_basics
        juce::juce_gui_extra
        juce::juce_audio_basics
        juce::juce_audio_formats
        juce::juce_audio_processors
        # The image code calls the system PNG and JPEG libraries; named here so
        # they follow this library on every consumer's link line.
        juce::pkgconfig_JUCE_IMG_LINUX_DEPS
    PUBLIC
        juce::juce_recommended_config_flags)
set(VONTA_JUCE_DEFINITIONS
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_MP3AUDIOFORMAT=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_PLUGINHOST_VST3=1
    JUCE_PLUGINHOST_LADSPA=0
    JUCE_PLUGINHOST_LV2=0
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1
    JUCE_STRICT_REFCOUNTEDPOINTER=1)
target_compile_definitions(vonta_juce PUBLIC ${VONTA_JUCE_DEFINITIONS})
# Re-export what the module targets give their consumers, so our code sees the
# same headers and definitions the library was compiled with.
target_include_directories(vonta_juce INTERFACE $<TARGET_PROPERTY:vonta_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(vonta_juce INTERFACE $<TARGET_PROPERTY:vonta_juce,COMPILE_DEFINITIONS>)
