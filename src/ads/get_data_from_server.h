#pragma once
// The promotion catalogue on the persistent ads object: fetched once per process from the
// publisher's website (the account table and the store prefix are settings) with the icon
// sheet and the full-screen promotion pictures. Downloads replace packaged content slot by
// slot, only where they succeed. A catalogue or icon sheet that fails is fetched again after
// 30 s, then 60, 120 ... of real time, six tries in a run at most; a screen that asks for it
// while one is under way or waiting for its back-off starts nothing.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/process_static.h"

namespace fh {

enum class account_type { local_account = 0, global_account = 1 };
enum class screen_type { landscape = 0, potrait = 1 };

class Get_Data_From_Server : public Component {
public:
    // The account's row in the settings' account table; empty: the account in use there.
    std::string account_is;
    account_type account_nature_is = account_type::global_account;
    screen_type screen_type_is = screen_type::landscape;
    std::vector<std::string> MyServerPackageIds;  // not used

    std::string MyWebLink;        // the account website, ending in "/"
    std::string account_name_is;  // prefixes every analytics event
    std::string my_package_id;

    // Index 0 of every array is never used.
    std::vector<std::string> native_names, native_links, native_images;  // 17 each; images are sprite names
    std::vector<std::string> inst_links, top_new_games_links, Inst_images;  // 6 each
    std::vector<std::string> Selected_Inst_images, Selected_inst_links;    // 3 each
    bool LinksGot = false;
    bool NativeIconGot = false;
    int NativeGamesDownloaded = 1;
    int PreRandVal = -1;

    int how_many_inst_games_have_to_fetch = 6;
    int total_inst_ads = 8;
    int ImagesToRecoverOnPreloading = 3;
    int total_native_ads = 16;
    int how_many_native_games_have_to_fetch = 5;

    static inline ProcessStatic<int> inst_counter{0};
    static inline ProcessStatic<int> inst_random_no{0};
    static inline ProcessStatic<int> native_random_no{1};

    static void bind(Binding<Get_Data_From_Server>& b);

    void awake();
    void on_enable();

    std::string get_me_random_inst_link();
    // The three downloads, each a timed routine of this component.
    void start_catalogue_download();
    void start_icon_download();
    void start_picture_download();

    Routine DownloadNativeGameID();
    Routine CallToDownloadNativeIcons();
    Routine DownloadInstImage();

private:
    // One kind of download's tries in this run.
    struct Tries {
        bool busy = false;  // under way, or waiting for its next try
        int failures = 0;
    };
    using Start = void (Get_Data_From_Server::*)();
    bool may_start(Tries& tries);
    void failed(Tries& tries, const char* what, Start again);
    Routine try_again(float seconds, Start again);
    Tries catalogue_tries_, icon_tries_;

    void derive_account();
    void take_catalogue(const struct CampaignCatalogue& catalogue);
    bool catalogue_due_ = false;
};

}  // namespace fh
