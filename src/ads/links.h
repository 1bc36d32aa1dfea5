#pragma once
// The store links of one scene, from the settings: the rating page, the more-games page and
// the privacy page, kept in statics every screen reads.
#include <string>

#include "engine/core/component.h"
#include "engine/core/process_static.h"

namespace fh {

enum class game_for { android = 0, amazon = 1 };

class links : public Component {
public:
    game_for plate_form = game_for::android;
    // Empty fields take their value from the settings (links.*).
    std::string android_app_link, android_more_games, amazon_app_link, amazon_more_games, ios_rate_app, ios_more_app;

    static inline ProcessStatic<std::string> rate_us_link{};
    static inline ProcessStatic<std::string> more_games_link{};
    static inline ProcessStatic<std::string> more_games_link1{};
    static inline ProcessStatic<std::string> privacy_link{};

    static void bind(Binding<links>& b);

    void awake() { fill(); }
    void start() { fill(); }

private:
    void fill();
};

}  // namespace fh
