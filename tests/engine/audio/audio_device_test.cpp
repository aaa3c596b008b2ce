/*
 * Opens the static AudioDevice headless and windowed and checks, through a log listener, what it
 * says about being silent. Each test starts with a reset mixer and an empty list of lines and ends
 * with the device closed.
 */
#include "engine/audio/audio_device.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"

namespace Engine {
namespace {

class AudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioMixer::ResetForTests();
        token = Log::AddListener([this](LogLevel, std::string_view line) {
            // A match at position 0 makes this a prefix test, so unrelated log lines do not upset
            // the counts.
            if (line.rfind("Sound:", 0) == 0) lines.emplace_back(line);
        });
    }
    void TearDown() override {
        AudioDevice::Close();
        // The listener holds a pointer to this fixture and must be gone before the fixture is.
        Log::RemoveListener(token);
    }
    std::vector<std::string> lines;
    int token = 0;
};

TEST_F(AudioDeviceTest, AHeadlessRunOpensNoDeviceAndSaysSoOnce) {
    AudioDevice::Open(true);
    AudioDevice::Open(true);
    EXPECT_TRUE(AudioDevice::IsSilent());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("headless"), std::string::npos);
    for (int i = 0; i < 5; ++i) AudioDevice::Update(1.0 / 30.0);
}

// The tests run with OpenAL Soft's null driver; where even that cannot open, the game must say so and go on.
TEST_F(AudioDeviceTest, AWindowedRunFeedsTheDeviceOrSaysWhyItIsSilent) {
    AudioDevice::Open(false);
    // Either outcome is valid, depending on the machine, but silence must come with its one line
    // of explanation.
    if (AudioDevice::IsSilent()) {
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("no audio device"), std::string::npos);
    } else {
        EXPECT_TRUE(lines.empty());
    }
    for (int i = 0; i < 5; ++i) AudioDevice::Update(1.0 / 30.0);
    AudioDevice::Close();
    EXPECT_TRUE(AudioDevice::IsSilent());
}

}  // namespace
}  // namespace Engine
