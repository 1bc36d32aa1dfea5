#pragma once
// What a struck thing is made of, as an effect needs it: the colour of its first drawn part and
// whether it is wood. Read from the materials of the object's mesh renderers (its own, else its
// children's, depth first), so any model answers without extra data.
#include "engine/core/math.h"

namespace fh {

class GameObject;

struct Surface {
    Color color{0.6f, 0.58f, 0.55f, 1};  // when nothing is drawn there
    bool wooden = false;                 // bark, wood: splinters rather than dust
};

Surface surface_of(GameObject& object);

}  // namespace fh
