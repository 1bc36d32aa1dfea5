#pragma once
// A text label. With a `key` it shows that key's text in the player's language and follows
// every switch of language while it is live; `text` then holds what is shown.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/localization.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_fit.h"
#include "engine/ui/text_anchor.h"

namespace fh {

class Text : public Graphic, public LocalizedLabel {
public:
    std::string text;
    std::string key;   // a string-table key; empty: `text` is shown as it stands
    std::vector<std::string> args;  // what the key's "{0}", "{1}"... stand for (numbers, names)
    std::string font;  // empty: the renderer's default face
    int font_size = 14;
    // The smallest size the text may shrink to before it wraps; 0: five eighths of
    // `font_size`, but not below 10.
    int min_font_size = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;

    // A literal text (a number, a name): the label stops following a key.
    void set_text(std::string value);
    // Shows the key's text now and from then on.
    void set_key(std::string value);

    // `text` fitted to the label's box (as the renderer draws it); recomputed only when the
    // text, sizes or box change.
    const FittedText& fitted() const;
    float smallest_size() const;

    void on_enable();
    void on_disable();
    void relabel() override;

    static void bind(Binding<Text>& b);

private:
    std::uint64_t revision_ = 0;  // the language revision `text` was looked up at
    bool subscribed_ = false;
    struct FitKey {
        std::string text;
        int size = -1, min_size = -1;
        vec2 box{-1};
        bool operator==(const FitKey&) const = default;
    };
    mutable FitKey fit_key_;
    mutable FittedText fit_;
    void follow(bool on);
};

}  // namespace fh
