#pragma once
// The clip catalogue of a runtime. It loads the packaged list (audio/clips.json) when it is
// first used; code may add clips too. Components name clips by string, so a scene file says
// "clip": "gun_fire" and the catalogue supplies the length (and samples, when there are any).
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/core/world_system.h"

namespace fh {

class AudioLibrary : public WorldSystem {
public:
    static constexpr std::string_view catalogue = "audio/clips.json";

    // A broken packaged catalogue is logged with its file and entry; the library stays usable.
    explicit AudioLibrary(World& world, bool load_catalogue = true);

    std::shared_ptr<const AudioClip> find(std::string_view name) const;
    // Like find, but an unknown name is logged (once per name).
    std::shared_ptr<const AudioClip> get(std::string_view name);
    // Seconds at pitch 1; 0 for an unknown name.
    float length(std::string_view name) const;
    bool contains(std::string_view name) const { return clips_.find(name) != clips_.end(); }
    std::size_t size() const { return clips_.size(); }

    // Adds or replaces a clip; voices already playing keep the clip they started with.
    const AudioClip& add(AudioClip clip);
    // A timed silence of `length` seconds.
    const AudioClip& add(std::string name, float length);
    // Reads a catalogue file: {"clips": [{"name", "length", "file"?}]}; a "file" entry is a
    // data-relative WAV or Ogg Vorbis file whose samples set the length. Throws
    // std::runtime_error naming the file and the entry; nothing is added from a broken file.
    void load(std::string_view relative);

private:
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace fh
