/*
 * Reaches the component inside a hosted instance through JUCE's extensions visitor, asks it for
 * IUnitInfo and copies what that interface lists into plain JUCE strings. A false return leaves
 * the caller's vector as it was, because it is cleared only once the interface is in hand.
 */
#include "ProgramLists.h"

#include "Vst3Module.h"

bool describeProgramLists (juce::AudioPluginInstance& instance, std::vector<ProgramList>& lists)
{
    using namespace Steinberg;

    // The pointer stays null when the instance makes no VST3 callback.
    struct ComponentFinder : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Vst::IComponent* component = nullptr;
    } finder;
    instance.getExtensions (finder);
    if (finder.component == nullptr)
        return false;

    void* p = nullptr;
    if (finder.component->queryInterface (Vst::IUnitInfo::iid, &p) != kResultOk || p == nullptr)
        return false;
    // queryInterface has already added a reference; owned takes it over without adding another.
    const auto unitInfo = owned (static_cast<Vst::IUnitInfo*> (p));

    const auto fromString128 = [] (const Vst::String128 text)
    {
        return Vst3Module::fromUtf16 (text, sizeof (Vst::String128) / sizeof (Vst::TChar));
    };

    lists.clear();
    const int32 count = unitInfo->getProgramListCount();
    for (int32 i = 0; i < count; ++i)
    {
        Vst::ProgramListInfo info {};
        // A skipped list makes later vector positions differ from the component's list indices.
        if (unitInfo->getProgramListInfo (i, info) != kResultOk)
            continue;
        ProgramList list;
        list.id = info.id;
        list.name = fromString128 (info.name);
        for (int32 k = 0; k < info.programCount; ++k)
        {
            Vst::String128 name {};
            // An unreadable name keeps an empty entry, so position k stays program k.
            list.programNames.add (unitInfo->getProgramName (info.id, k, name) == kResultOk ? fromString128 (name)
                                                                                           : juce::String());
        }
        lists.push_back (list);
    }
    return true;
}
