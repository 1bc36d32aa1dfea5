#pragma once
// The date check: the ads behind it (the main menu's interstitials, gated controls) are
// released once the remote setting "IsHoliday" reads false. The setting is fetched at most
// once every five days while it reads false, at every start while it reads true; the answer
// is kept in "dev_rel", so a start whose fetch never completes keeps the last answer.
#include "engine/core/component.h"
#include "engine/core/process_static.h"

namespace fh {

class read_date : public Component {
public:
    static inline ProcessStatic<bool> dev_release{false};

    int date = 0, month = 0, year = 0;  // today, UTC
    int expected_date = 28, expected_month = 5, expected_year = 2016;
    bool IsHoliday = true;

    static void bind(Binding<read_date>& b);

    void awake();
    void on_enable();
    void on_disable();

    void fetch_completed();

    // The day five days after `day` of `month`, as the stored release date counts it.
    struct Day {
        int year, month, day;
    };
    static Day five_days_after(int year, int month, int day);

private:
    int subscription_ = 0;
};

}  // namespace fh
