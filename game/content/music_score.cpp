/*
 * Turns a song's JSON into notes timed in seconds. ParseScore reads instruments and patterns
 * first, because sections refer to both by name, then walks the sections in order, repeating each
 * pattern over its section and appending the notes to the instrument. Patterns are split into
 * tokens once, but what a token's part means is settled only when it is played, since that depends
 * on the instrument and the chord of the bar. An error found on the way ends the parse and can
 * leave `out` partly filled.
 */
#include "game/content/music_score.h"

#include <cctype>
#include <cmath>
#include <sstream>

#include "engine/core/log.h"

namespace Korvane {
namespace {

using Json = nlohmann::json;

// Four beats of four sixteenths; section lengths, chord changes and the song's length all rest on
// it.
constexpr int kStepsPerBar = 16;

// One event of a pattern: what sounds, for how many sixteenth steps, and how hard.
struct Token {
    std::vector<std::string> parts;  // note names, chord tones ("c0", "c2^", "C"), drum pieces, or "r"
    int steps = 1;
    float velocity = 0.8f;
};

// Splits "k+h!:2" into the parts k and h, at velocity 1.0 for 2 steps. The count is cut off first,
// so the mark stands before the colon; "k:2!" is refused because a count takes digits only.
bool ParseToken(const std::string& text, Token& out) {
    std::string body = text;
    out = Token{};
    if (auto colon = body.find(':'); colon != std::string::npos) {
        const std::string count = body.substr(colon + 1);
        if (count.empty() || count.find_first_not_of("0123456789") != std::string::npos) return false;
        out.steps = std::stoi(count);
        body = body.substr(0, colon);
        // A count of 0 would keep ParseScore's pattern loop from moving on. 256 steps are 16 bars.
        if (out.steps <= 0 || out.steps > 256) return false;
    }
    if (!body.empty() && body.back() == '!') out.velocity = 1.0f, body.pop_back();
    else if (!body.empty() && body.back() == '?') out.velocity = 0.45f, body.pop_back();
    std::stringstream parts(body);
    for (std::string part; std::getline(parts, part, '+');)
        if (!part.empty()) out.parts.push_back(part);
    // A token such as ":4" names nothing to play; a silence has to be written "r:4".
    return !out.parts.empty();
}

bool ParsePattern(const std::string& text, std::vector<Token>& out) {
    out.clear();
    std::stringstream words(text);
    for (std::string word; words >> word;) {
        Token t;
        if (!ParseToken(word, t)) return false;
        out.push_back(t);
    }
    // An empty pattern is refused because ParseScore takes a remainder by the number of tokens.
    return !out.empty();
}

bool DrumIndex(const std::string& name, int& piece) {
    static const std::map<std::string, int> pieces{{"k", Kick}, {"s", Snare}, {"h", HiHat}, {"o", OpenHat},
                                                   {"c", Clap}, {"t", Tom},   {"x", Rim}};
    auto it = pieces.find(name);
    if (it == pieces.end()) return false;
    piece = it->second;
    return true;
}

// "c2" is the third tone of the bar's chord, "c2^" an octave up, "c0_" an octave down; "C" the whole chord
// above its root.
bool ChordTones(const std::string& part, const std::vector<int>& chord, std::vector<int>& out) {
    // Also keeps the divisor `n` below from being zero.
    if (chord.empty()) return false;
    if (part == "C") {
        // A chord of one note has nothing above its root, so that note itself is played.
        out.insert(out.end(), chord.begin() + (chord.size() > 1 ? 1 : 0), chord.end());
        return true;
    }
    if (part.size() < 2 || part[0] != 'c' || !std::isdigit(static_cast<unsigned char>(part[1]))) return false;
    size_t i = 1;
    int index = 0;
    while (i < part.size() && std::isdigit(static_cast<unsigned char>(part[i]))) index = index * 10 + (part[i++] - '0');
    int octave = 0;
    for (; i < part.size(); ++i) {
        if (part[i] == '^') ++octave;
        else if (part[i] == '_') --octave;
        else return false;
    }
    const int n = static_cast<int>(chord.size());
    // Indexes past the end of the chord go on an octave higher. With "A2 E3 C4" (45, 52, 60), "c4"
    // takes tone 4 % 3 = 1 and octave 4 / 3 = 1, so 52 + 12 = 64.
    out.push_back(chord[static_cast<size_t>(index % n)] + 12 * (octave + index / n));
    return true;
}

// The order of the names matters: ChordTones numbers the tones by it and takes the first as the
// root.
bool ParseChord(const std::string& text, std::vector<int>& out) {
    out.clear();
    std::stringstream words(text);
    for (std::string word; words >> word;) {
        int midi = 0;
        if (!ParseNoteName(word, midi)) return false;
        out.push_back(midi);
    }
    return !out.empty();
}

}  // namespace

bool ParseNoteName(const std::string& text, int& midi) {
    // Semitones above C, because the octave number changes at C and not at A.
    static const int semis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (text.size() < 2) return false;
    // Upper case only: a lower-case "c2" is a chord tone, not the note C2.
    const char letter = text[0];
    if (letter < 'A' || letter > 'G') return false;
    int n = semis[letter - 'A'];
    size_t i = 1;
    if (text[i] == '#') ++n, ++i;
    else if (text[i] == 'b') --n, ++i;
    if (i >= text.size()) return false;
    bool negative = text[i] == '-';
    if (negative) ++i;
    // Exactly one digit must be left. The length is tested first, so "C-" is refused before the
    // index runs past the text.
    if (i + 1 != text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    const int octave = (text[i] - '0') * (negative ? -1 : 1);
    // "Bb2" gives 11 - 1 + 12 * 3 = 46, and "C-1" gives 0.
    midi = n + 12 * (octave + 1);
    return true;
}

bool ParseScore(const Json& data, const std::string& where, Score& out) {
    auto fail = [&](const std::string& what) {
        Engine::Log::Error(where + ": " + what);
        return false;
    };
    if (!data.is_object()) return fail("a song must be a JSON object");
    out = Score{};
    out.title = data.value("title", "");
    out.bpm = data.value("bpm", 0.0f);
    out.garage = data.value("garage", false);
    out.race = data.value("race", false);
    const float swing = data.value("swing", 0.0f);
    if (out.title.empty()) return fail("\"title\" is missing");
    // Must come before the division below. Written as a negated range so that NaN would fail too.
    if (!(out.bpm >= 40.0f && out.bpm <= 240.0f)) return fail("\"bpm\" must lie between 40 and 240");
    // Seconds per sixteenth: 120 bpm gives 0.125, so a bar lasts 2 seconds.
    const double step = 60.0 / out.bpm / 4.0;

    // Kept in a local, as are the objects looped over below, because items() refers to the object
    // it is called on and a temporary would be gone inside the loop.
    const Json instruments = data.value("instruments", Json::object());
    for (const auto& [name, settings] : instruments.items()) {
        ScoreInstrument instrument;
        instrument.synth = settings.value("synth", "");
        instrument.volume = settings.value("volume", 0.5f);
        instrument.pan = settings.value("pan", 0.0f);
        instrument.echo = settings.value("echo", 0.0f);
        instrument.reverb = settings.value("reverb", 0.2f);
        out.instruments[name] = instrument;
    }
    std::map<std::string, std::vector<Token>> patterns;
    const Json patternTexts = data.value("patterns", Json::object());
    for (const auto& [name, text] : patternTexts.items()) {
        if (!text.is_string() || !ParsePattern(text.get<std::string>(), patterns[name]))
            return fail("pattern \"" + name + "\" must be words like \"c0:4\", \"E5:2\", \"k+h:2\" or \"r:4\"");
    }

    // Bars of the sections already read, which is where the next section starts.
    int bar = 0;
    const Json sections = data.value("sections", Json::array());
    for (const auto& section : sections) {
        const int bars = section.value("bars", 0);
        if (bars <= 0) return fail("every section needs a positive \"bars\"");
        std::vector<std::vector<int>> chords;
        const Json chordTexts = section.value("chords", Json::array());
        for (const auto& chordText : chordTexts) {
            chords.emplace_back();
            if (!chordText.is_string() || !ParseChord(chordText.get<std::string>(), chords.back()))
                return fail("chord " + chordText.dump() + " must be note names such as \"A2 E3 C4\"");
        }
        const Json play = section.value("play", Json::object());
        for (const auto& [instrumentName, patternName] : play.items()) {
            auto inst = out.instruments.find(instrumentName);
            if (inst == out.instruments.end()) return fail("section plays an unknown instrument \"" + instrumentName + "\"");
            auto pat = patternName.is_string() ? patterns.find(patternName.get<std::string>()) : patterns.end();
            if (pat == patterns.end()) return fail("section plays an unknown pattern " + patternName.dump());
            const bool drums = inst->second.synth == "drums";
            const int sectionSteps = bars * kStepsPerBar;
            // The pattern repeats from its start until the section ends.
            for (int at = 0, t = 0; at < sectionSteps; t = (t + 1) % static_cast<int>(pat->second.size())) {
                const Token& token = pat->second[static_cast<size_t>(t)];
                const int absolute = bar * kStepsPerBar + at;
                // Cuts a note at the section's end: a 4-step token at step 30 of a 2-bar section
                // sounds for 2 steps.
                const int length = std::min(token.steps, sectionSteps - at);
                double start = absolute * step;
                // Delays every second sixteenth: swing 0.2 at 120 bpm makes it 0.025 seconds late.
                // The note keeps its length, and the grid does not move.
                if (absolute % 2 == 1) start += swing * step;
                // One chord per bar, starting over when they run out: with two chords, step 40
                // lies in the third bar and takes the first again. The bar in which a token starts
                // decides, even if it is held into the next.
                const std::vector<int>& chord = chords.empty() ? std::vector<int>{}
                                                               : chords[static_cast<size_t>(at / kStepsPerBar) % chords.size()];
                for (const std::string& part : token.parts) {
                    if (part == "r") continue;
                    std::vector<int> midis;
                    int value = 0;
                    // Drum letters count only for a drum instrument. Elsewhere note names are
                    // tried before chord tones; a bare "C" has no octave, so it fails as a note
                    // and reaches ChordTones.
                    if (drums) {
                        if (!DrumIndex(part, value)) return fail("\"" + part + "\" is no drum (k, s, h, o, c, t, x)");
                        midis.push_back(value);
                    } else if (ParseNoteName(part, value)) {
                        midis.push_back(value);
                    } else if (!ChordTones(part, chord, midis)) {
                        return fail("\"" + part + "\" in pattern \"" + pat->first + "\" is neither a note nor a chord tone (or the section has no chords)");
                    }
                    for (int m : midis)
                        inst->second.notes.push_back({start, length * step, static_cast<float>(m), token.velocity});
                }
                // Rests move on as well. The uncut step count is added, which carries the last
                // token to or past the end and stops the loop.
                at += token.steps;
            }
        }
        // Added even when the section plays nothing, so such a section is a stretch of silence.
        bar += bars;
    }
    if (bar == 0) return fail("\"sections\" is empty");
    // Taken from the bars and not from the last note, so a rest at the end stays in the loop: 8
    // bars at 120 bpm make 16 seconds.
    out.length = bar * kStepsPerBar * step;
    return true;
}

}  // namespace Korvane
