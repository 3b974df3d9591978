// Writes every generated sprite to PNG for review, plus the review sheets that lay them out as screens do.
//   art [--assets build/assets] [--out art-review] [--scale 1] [--sheets DIR] [--only KEY]...
// With --drawn DIR it instead draws every sprite at each --drawn-scale (1 and 2) into DIR, as the game reads
// them at launch (the build's assets/art-drawn).
#include "platform/art/ArtLibrary.h"
#include "platform/art/ArtPng.h"
#include "platform/core/Log.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#ifndef PLINTHRA_ART_SHEETS
// Used when the build does not define the path; being relative, it is looked up from the working
// directory.
#define PLINTHRA_ART_SHEETS "sheets"
#endif

namespace fs = std::filesystem;

namespace {

// A sheet is a recipe with a "size" of its own; it places catalogued sprites with "sprite" layers.
int WriteSheets(const Engine::ArtLibrary& library, const fs::path& folder, const fs::path& out, float scale) {
    int failures = 0;
    // Sheets are optional: a missing folder counts as no failure.
    if (!fs::is_directory(folder)) {
        return 0;
    }
    for (const auto& file : fs::directory_iterator(folder)) {
        if (file.path().extension() != ".json") {
            continue;
        }
        std::ifstream in(file.path());
        std::stringstream text;
        text << in.rdbuf();
        // The last argument turns off exceptions, so malformed text comes back as a discarded
        // value and the loop can count it and go on to the next sheet.
        auto doc = nlohmann::json::parse(text.str(), nullptr, false);
        const std::string name = file.path().stem().string();
        // The tests run left to right: discarded and non-object documents are turned away before
        // "size" is looked up in them.
        if (doc.is_discarded() || !doc.is_object() || !doc.contains("size") || !doc["size"].is_array() ||
            doc["size"].size() != 2) {
            std::cerr << "sheet " << name << ": not a JSON object with a \"size\"\n";
            ++failures;
            continue;
        }
        Engine::ArtDrawRequest request;
        request.key = name;
        request.width = doc["size"][0].get<float>();
        request.height = doc["size"][1].get<float>();
        request.scale = scale;
        std::string error;
        // The file's stem names the recipe, the request and the output, so menu.json becomes
        // sheet_menu.png.
        const auto image = library.DrawRecipe(Engine::ArtRecipe{name, doc}, request, &error);
        if (!image || !Engine::WritePng(*image, out / ("sheet_" + name + ".png"), &error)) {
            std::cerr << "sheet " << name << ": " << error << "\n";
            ++failures;
        }
    }
    return failures;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Draws the game's sprites from their recipes and writes them to PNG files."};
    fs::path assets = "assets";
    fs::path out = "art-review";
    fs::path sheets = PLINTHRA_ART_SHEETS;
    float scale = 1;
    std::vector<std::string> only;
    fs::path drawn;
    std::vector<float> drawnScales{1, 2};
    app.add_option("--assets", assets, "the build's asset folder (holds art/ and fonts/)");
    app.add_option("--out", out, "folder for the PNG files");
    app.add_option("--scale", scale, "output pixels per game pixel")->check(CLI::Range(0.1f, 8.0f));
    app.add_option("--sheets", sheets, "folder of review sheets");
    app.add_option("--only", only, "write only these sprite keys");
    app.add_option("--drawn", drawn, "draw the sprites the game reads at launch into this folder instead");
    app.add_option("--drawn-scales", drawnScales, "the scales drawn with --drawn")->check(CLI::Range(0.1f, 8.0f));
    // Returns from main on a bad option or on --help, so the code below sees scales within 0.1 to
    // 8.
    CLI11_PARSE(app, argc, argv);

    Engine::ArtLibrary library;
    std::string error;
    if (!library.Load(assets / "art", assets / "fonts", &error)) {
        std::cerr << "art: " << error << "\n";
        return 1;
    }
    // This mode ends the run here: --out, --scale, --sheets and --only have no effect with it.
    if (!drawn.empty()) {
        bool ok = true;
        for (const float drawnScale : drawnScales) {
            if (!library.WriteDrawn(drawn, drawnScale, &error)) {
                std::cerr << "art: drawing at scale " << drawnScale << " into " << drawn.string() << ": " << error
                          << "\n";
                // A failed scale is remembered and the remaining ones are still drawn.
                ok = false;
            }
        }
        return ok ? 0 : 1;
    }
    std::error_code ec;
    // With an error code the call does not throw on a file system error, and a folder that already
    // exists is no error.
    fs::create_directories(out, ec);
    if (ec) {
        std::cerr << "art: cannot make " << out << ": " << ec.message() << "\n";
        return 1;
    }
    // Drawing comes before the loop, which asks Image() for finished sprites. --only plays no part
    // in this call; it limits what is written afterwards.
    int failures = library.DrawAll(scale);
    for (const auto& entry : library.Entries()) {
        if (!only.empty() && std::find(only.begin(), only.end(), entry.key) == only.end()) {
            continue;
        }
        const Engine::ArtImage* image = library.Image(entry.key);
        // A sprite without an image counts as failed, and the loop goes on to the rest.
        if (image == nullptr || !Engine::WritePng(*image, out / (entry.key + ".png"), &error)) {
            std::cerr << "art: " << entry.key << ": " << error << "\n";
            ++failures;
        }
    }
    // A run narrowed to some keys leaves the sheets out.
    if (only.empty()) {
        failures += WriteSheets(library, sheets, out, scale);
    }
    std::cout << library.Entries().size() << " sprites at scale " << scale << " in " << out.string() << ", " << failures
              << " failed\n";
    // One failed sprite or sheet is enough for exit code 1, so a calling script can tell.
    return failures == 0 ? 0 : 1;
}
