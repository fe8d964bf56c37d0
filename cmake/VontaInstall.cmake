# cmake --install: the plug-in bundle into the per-user VST3 folder, and the
# product's data (factory presets, the editor's asset archive and its font
# licence, an empty "User Presets") into the product folder.
#
# Both places are decided when the installation runs, as the plug-in decides
# them: VONTA_VST3_DIR or ~/.vst3 for the bundle; VONTA_DATA_ROOT or /opt for
# the machine-wide data folder, inside which the product folder is
# Vellmarck/Vonta. Components: "plugin" and "data".

set(vonta_bundle_dir "${CMAKE_CURRENT_BINARY_DIR}/Vonta_artefacts/$<CONFIG>/VST3/Vonta.vst3")

install(CODE "
    if(DEFINED ENV{VONTA_VST3_DIR} AND NOT \"\$ENV{VONTA_VST3_DIR}\" STREQUAL \"\")
        set(vst3_dir \"\$ENV{VONTA_VST3_DIR}\")
    else()
        set(vst3_dir \"\$ENV{HOME}/.vst3\")
    endif()
    file(REMOVE_RECURSE \"\${vst3_dir}/Vonta.vst3\")
    file(INSTALL \"${vonta_bundle_dir}\" DESTINATION \"\${vst3_dir}\" USE_SOURCE_PERMISSIONS)
    message(STATUS \"Plug-in: \${vst3_dir}/Vonta.vst3\")
" COMPONENT plugin)

install(CODE "
    if(DEFINED ENV{VONTA_DATA_ROOT} AND NOT \"\$ENV{VONTA_DATA_ROOT}\" STREQUAL \"\")
        get_filename_component(data_root \"\$ENV{VONTA_DATA_ROOT}\" ABSOLUTE)
    else()
        set(data_root /opt)
    endif()
    set(product \"\${data_root}/Vellmarck/Vonta\")

    # The factory presets are ours: replace them whole. User presets are never touched.
    file(REMOVE_RECURSE \"\${product}/Factory Presets\")
    file(INSTALL \"${CMAKE_BINARY_DIR}/factory/Factory Presets\" DESTINATION \"\${product}\")
    file(INSTALL \"${CMAKE_BINARY_DIR}/Assets.vma\" \"${CMAKE_BINARY_DIR}/OFL.txt\"
         DESTINATION \"\${product}/appdata\")
    file(MAKE_DIRECTORY \"\${product}/User Presets\")

    # The user who installs (the one behind sudo, when there is one) saves
    # presets there.
    if(DEFINED ENV{SUDO_USER} AND NOT \"\$ENV{SUDO_USER}\" STREQUAL \"\" AND NOT \"\$ENV{SUDO_USER}\" STREQUAL \"root\")
        execute_process(COMMAND chown \"\$ENV{SUDO_USER}:\" \"\${product}/User Presets\")
    endif()
    message(STATUS \"Data: \${product}\")
" COMPONENT data)
