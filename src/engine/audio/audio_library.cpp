/*
 * Keeps clips by name as shared, immutable objects and fills the map from a JSON catalogue or from
 * code. Reading a catalogue gathers every entry in a local list first and adds them to the map
 * only when all have passed. Both ways in end in the same add, which replaces a clip of the same
 * name. Lookups hand out shared pointers, so a replaced clip lives on for whoever still holds it.
 */
#include "engine/audio/audio_library.h"

#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/assets.h"

namespace fh {

AudioLibrary::AudioLibrary(World& world, bool load_catalogue) : WorldSystem(world) {
    // A missing catalogue is passed over silently; one that exists but fails to load is logged,
    // and the map stays empty.
    if (!load_catalogue || !world.system<Assets>().exists(catalogue)) return;
    try {
        load(catalogue);
    } catch (const std::exception& e) {
        log_line(e.what());
    }
}

std::shared_ptr<const AudioClip> AudioLibrary::find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

std::shared_ptr<const AudioClip> AudioLibrary::get(std::string_view name) {
    auto clip = find(name);
    // The insertion succeeds only for a name not yet in the set, which limits the log to one line
    // per name even when this is asked every frame.
    if (!clip && reported_.emplace(name).second) log_line("audio clip \"" + std::string(name) + "\" is not in the catalogue");
    return clip;
}

float AudioLibrary::length(std::string_view name) const {
    auto clip = find(name);
    return clip ? clip->length : 0.f;
}

// The returned reference points into the object the map holds; once the name is replaced, it stays
// valid only while someone else shares that clip.
const AudioClip& AudioLibrary::add(AudioClip clip) {
    if (!(clip.length >= 0)) clip.length = 0;  // also catches NaN
    // The key is copied out before the clip, name included, is moved into the shared object.
    std::string key = clip.name;
    auto& slot = clips_[std::move(key)];
    slot = std::make_shared<const AudioClip>(std::move(clip));
    return *slot;
}

const AudioClip& AudioLibrary::add(std::string name, float length) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.length = length;
    return add(std::move(clip));
}

void AudioLibrary::load(std::string_view relative) {
    const Assets& assets = world().system<Assets>();
    const std::string file = std::string(relative);
    // Always throws, so the code after each call can rely on the condition just checked. An empty
    // place is left out of the message along with its colon.
    auto fail = [&](const std::string& where, const std::string& problem) {
        throw std::runtime_error(file + ": " + where + (where.empty() ? "" : ": ") + problem);
    };

    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(assets.read_text(relative));
    } catch (const nlohmann::json::exception& e) {
        fail("", e.what());
    }
    if (!doc.is_object() || !doc.contains("clips") || !doc["clips"].is_array()) fail("", "expected {\"clips\": [...]}");

    std::vector<AudioClip> loaded;
    const auto& list = doc["clips"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& entry = list[i];
        std::string where = "clips[" + std::to_string(i) + "]";
        if (!entry.is_object()) fail(where, "expected an object");
        // Unknown keys are errors, so a misspelt "lenght" is reported instead of being ignored.
        for (const auto& [key, value] : entry.items())
            if (key != "name" && key != "length" && key != "file") fail(where, "unknown field \"" + key + "\"");
        if (!entry.contains("name") || !entry["name"].is_string() || entry["name"].get<std::string>().empty())
            fail(where, "needs a name");
        AudioClip clip;
        clip.name = entry["name"].get<std::string>();
        where += " (" + clip.name + ")";
        if (entry.contains("file")) {
            if (!entry["file"].is_string()) fail(where, "file must be a string");
            clip.file = entry["file"].get<std::string>();
            try {
                // Decoding sets samples, channels, rate and length. Its errors do not know the
                // file, so they are caught and thrown again with the entry and the sound file in
                // front.
                decode_sound(assets.read_text(clip.file), clip);
            } catch (const std::exception& e) {
                fail(where, clip.file + ": " + e.what());
            }
        } else if (!entry.contains("length")) {
            fail(where, "needs a length or a file");
        }
        // A length given beside a file is not read, as the decoded samples have already set it.
        if (entry.contains("length") && clip.file.empty()) {
            const auto& length = entry["length"];
            // The type test comes first because get would throw on a string, and that error would
            // not name the entry.
            if (!length.is_number() || length.get<double>() < 0) fail(where, "length must be a number of seconds >= 0");
            clip.length = length.get<float>();
        }
        loaded.push_back(std::move(clip));
    }
    // Reached only when no entry failed. Of two entries with the same name, the later one wins.
    for (AudioClip& clip : loaded) add(std::move(clip));
}

}  // namespace fh
