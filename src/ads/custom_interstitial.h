#pragma once
// The full-screen promotion of one of the publisher's games: a picture that opens the game's
// store page when pressed, with a close button. The ads manager raises it as the fallback of
// an interstitial moment. Packaged pictures and links fill its slots; the first two
// downloaded pictures replace slots 1 and 2.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/process_static.h"

namespace fh {

class RawImage;

class Custom_Interstitial : public Component {
public:
    Ref<RawImage> inst_bg;
    std::vector<std::string> inst_images;  // 6 slots, index 0 unused
    std::vector<std::string> links;
    ObjectRef TimerImageObj;
    ObjectRef LevelStartPanel, PausePanel, VictoryPanel, FailPanel, SettingsPanel, RateUsPanel;
    bool IsInGame = false;
    std::string SelectedLink;
    ObjectRef server_obj;
    ObjectRef ads_obj;

    static inline ProcessStatic<bool> custom_ins_started{false};  // on screen; other scripts wait while it is

    static void bind(Binding<Custom_Interstitial>& b);

    void awake();
    void start();
    void on_enable();
    void on_disable();

    void Show_Custom_Interstitial();
    void open_game();
    void UI_Close_btn();
    void close_btn();
    void open_privacy();
    void Hide_Banner();
    void ShowBannerRespectively();
    void Show_Banner(int) {}

private:
    std::vector<ObjectRef*> panels();
};

}  // namespace fh
