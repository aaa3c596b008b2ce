// A private copy of the designer data that a test may damage; the game reads it through KORVANE_ASSETS.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace ContentTest {

class DamagedAssets {
public:
    DamagedAssets() {
        char tmpl[] = "/tmp/korvane-assets-XXXXXX";
        dir_ = mkdtemp(tmpl);
        for (const auto& entry : std::filesystem::directory_iterator(KORVANE_ASSETS_DIR))
            if (entry.path().extension() == ".json") std::filesystem::copy_file(entry.path(), dir_ / entry.path().filename());
        setenv("KORVANE_ASSETS", dir_.c_str(), 1);
    }
    ~DamagedAssets() {
        unsetenv("KORVANE_ASSETS");
        std::filesystem::remove_all(dir_);
    }
    DamagedAssets(const DamagedAssets&) = delete;
    DamagedAssets& operator=(const DamagedAssets&) = delete;

    const std::filesystem::path& Dir() const { return dir_; }

    // Replaces the value at a JSON pointer with raw JSON text ("null", "1e400", "\"abc\""); an empty
    // pointer replaces the whole file. Raw text keeps numbers the parser itself refuses.
    void Set(const std::string& file, const std::string& pointer, const std::string& raw) {
        const std::string marker = "\"@@damage@@\"";
        std::string text = raw;
        if (!pointer.empty()) {
            nlohmann::json doc = nlohmann::json::parse(Read(file));
            doc[nlohmann::json::json_pointer(pointer)] = "@@damage@@";
            text = doc.dump(1);
            text.replace(text.find(marker), marker.size(), raw);
        }
        std::ofstream(dir_ / file, std::ios::binary | std::ios::trunc) << text;
    }
    void Erase(const std::string& file, const std::string& pointer) {
        nlohmann::json doc = nlohmann::json::parse(Read(file));
        const nlohmann::json::json_pointer p(pointer);
        doc[p.parent_pointer()].erase(p.back());
        std::ofstream(dir_ / file, std::ios::binary | std::ios::trunc) << doc.dump(1);
    }
    void Remove(const std::string& file) { std::filesystem::remove(dir_ / file); }

private:
    std::string Read(const std::string& file) const {
        std::ifstream in(dir_ / file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path dir_;
};

}  // namespace ContentTest
