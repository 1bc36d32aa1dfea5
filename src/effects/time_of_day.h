#pragma once
// Picks a level's lighting: one of several sets of sun, sky, ambient light and fog. The first
// levels always get the set `numl`, so a new player learns the game in the same light; later
// levels draw one at random.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/visual/render_environment.h"

namespace fh {

struct TimeProperties {
    std::string Skybox;       // material name
    vec4 AmbientColor{255};   // 8-bit channels, 0..255
    vec4 FogColor{255};
    ObjectRef DirectionalLight;  // the sun of this set

    static void bind(FieldList<TimeProperties>& f);
};

class TimeOfDay : public Component {
public:
    std::vector<TimeProperties> TimeDetails;
    int numl = 0;

    static void bind(Binding<TimeOfDay>& b);

    void on_enable();

private:
    int chosen_set();
    void apply_sky(RenderEnvironment& env, const std::string& skybox);
};

}  // namespace fh
