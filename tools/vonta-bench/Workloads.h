#pragma once

#include <string>

// What the benchmark plays, the same on Vonta's engine and on the library's peer.
enum class Scene
{
    sounding, // 32 keys held and struck again every 2 s, so that every voice sounds
    session,  // 32 keys struck one after the other over the first 2 s, then held 20 s
    idle      // no note at all
};

constexpr int benchmarkVoices = 32;
constexpr double sessionSeconds = 22.0;

const char* nameOf (Scene scene);
bool sceneNamed (const std::string& name, Scene& scene);

// Calls strike (voice, note, frame) for every key the scene strikes in the frames
// [from, to); voice k always plays note 36 + 2k at velocity 100.
template <typename Strike>
void forEachStrike (Scene scene, double rate, long from, long to, Strike&& strike)
{
    for (int k = 0; k < benchmarkVoices; ++k)
    {
        const int note = 36 + 2 * k;
        if (scene == Scene::session)
        {
            const long frame = (long) ((double) k * (2.0 / benchmarkVoices) * rate);
            if (frame >= from && frame < to)
                strike (k, note, frame);
        }
        else if (scene == Scene::sounding)
        {
            const long period = (long) (2.0 * rate);
            for (long frame = (from + period - 1) / period * period; frame < to; frame += period)
                strike (k, note, frame);
        }
    }
}

class Workload
{
public:
    virtual ~Workload() = default;
    // Renders the scene's next host block of numFrames frames into the two channels.
    virtual void renderBlock (float* left, float* right, int numFrames) = 0;
};

// Vonta's engine, driven as the plug-in's audio callback drives it.
Workload* createVontaWorkload (Scene scene, double sampleRate, int blockSize);

// The same keys on the library's own electric piano and reverb; it ticks every
// instrument it has struck, and the reverb.
Workload* createStkPeerWorkload (Scene scene, double sampleRate, int blockSize);
