/*
 * Plays a randomly drawn step clip on the linked source, once per call.
 */
#include "creatures/foot_setp.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

namespace fh {

void FOOTSETP::bind(Binding<FOOTSETP>& b) {
    b.field("_mySource", &FOOTSETP::_mySource).field("StepClip", &FOOTSETP::StepClip);
    b.op<&FOOTSETP::playStepSound>("playStepSound");
}

void FOOTSETP::playStepSound() {
    AudioSource* source = _mySource.get();
    if (!source || StepClip.empty()) return;
    // Assigning the clip replaces the previous step, so steps on this source do not overlap.
    source->clip = StepClip[static_cast<std::size_t>(random().range_int(0, static_cast<int>(StepClip.size())))];
    source->play();
}

FH_REGISTER_COMPONENT(FOOTSETP);

}  // namespace fh
