// A song as note data: instruments, chords per bar, and patterns of notes, chord tones and drum hits,
// read from assets/music/*.json and turned into timed notes for the synthesiser.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Korvane {

struct ScoreNote {
    double start = 0.0;   // seconds from the song's start
    double length = 0.0;  // seconds held
    float midi = 60.0f;   // note number; for drums the kit piece's index
    float velocity = 0.8f;
};

struct ScoreInstrument {
    std::string synth;  // "pad", "epiano", "bell", "softbass", "bass", "pluck", "lead", "drums"
    float volume = 0.5f;
    float pan = 0.0f;     // -1 left … 1 right
    float echo = 0.0f;    // dotted-eighth echo send
    float reverb = 0.2f;  // reverb send
    std::vector<ScoreNote> notes;
};

struct Score {
    std::string title;
    float bpm = 120.0f;
    double length = 0.0;  // seconds; the song loops from its end to its start
    bool garage = false;
    bool race = false;
    std::map<std::string, ScoreInstrument> instruments;
};

enum DrumPiece { Kick = 0, Snare, HiHat, OpenHat, Clap, Tom, Rim };

// Note names such as "C4", "F#3", "Bb2" to note numbers (C4 = 60); false for anything else.
bool ParseNoteName(const std::string& text, int& midi);

// Reads one song. Bad data logs what to fix (naming `where`) and returns false.
bool ParseScore(const nlohmann::json& data, const std::string& where, Score& out);

}  // namespace Korvane
