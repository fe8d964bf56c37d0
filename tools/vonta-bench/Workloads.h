#pragma once

// The benchmark's two workloads: 32 sounding voices held by the sustain pedal,
// rendered block by block as a host would ask for them.
class Workload
{
public:
    virtual ~Workload() = default;
    // Renders one host block of numFrames frames into the two output channels.
    virtual void renderBlock (float* left, float* right, int numFrames) = 0;
};

// Vonta's engine, driven as the plug-in's audio callback drives it.
Workload* createVontaWorkload (double sampleRate, int blockSize);

// The same notes on the library's own electric piano and reverb.
Workload* createStkPeerWorkload (double sampleRate, int blockSize);

constexpr int benchmarkVoices = 32;
