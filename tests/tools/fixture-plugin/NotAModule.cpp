// Shared objects that a host must refuse as VST3 modules.

extern "C" __attribute__ ((visibility ("default"))) int notAModuleMarker() { return 42; }

#if EXPORT_NULL_FACTORY
extern "C" __attribute__ ((visibility ("default"))) bool ModuleEntry (void*) { return true; }
extern "C" __attribute__ ((visibility ("default"))) bool ModuleExit() { return true; }
extern "C" __attribute__ ((visibility ("default"))) void* GetPluginFactory() { return nullptr; }
#endif
