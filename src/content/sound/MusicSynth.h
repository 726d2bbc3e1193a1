#pragma once
// The music tracks: short pieces composed in code and rendered so the end
// runs into the start without a seam (note tails wrap round to the start).
#include <vector>

namespace ws::music {

// A light marimba piece in C major, 90 beats a minute, about 21 s.
std::vector<float> RenderMarimbaTrack(int sampleRate);
// A fingerpicked guitar piece in G major with a kalimba melody, about 25 s.
std::vector<float> RenderGuitarTrack(int sampleRate);

}  // namespace ws::music
