#pragma once
// One instance of a component class per process, found or made on first use.
#include <string>

#include "engine/core/log.h"
#include "engine/core/process_static.h"
#include "engine/core/world.h"

namespace fh {

template <class T>
class Singleton : public Component {
public:
    static inline ProcessStatic<Ref<T>> mInstance{};

    // The live instance; otherwise the only one in the loaded scenes (its object renamed
    // after the class); otherwise a new one on its own object that survives scene loads.
    // Several in the scenes are all destroyed, with an error line, and a new one is made.
    static T* get_mInstance(World& world) {
        if (T* live = mInstance.get(); live && !live->game_object().pending_destroy()) return live;
        const std::string& type_name = ComponentType::of<T>().name();
        std::vector<T*> found = world.find_objects_of_type<T>();
        std::erase_if(found, [](T* t) { return t->game_object().pending_destroy(); });
        if (found.size() == 1) {
            mInstance = found.front();
            found.front()->game_object().set_name(type_name);
            return found.front();
        }
        if (found.size() > 1) {
            log_line("You have more than one " + type_name + " in the scene. You only need 1, it's a singleton!");
            for (T* t : found) world.destroy(t->game_object());
        }
        GameObject& holder = world.create_object(type_name);
        T& made = holder.add_component<T>();
        world.keep_on_load(holder);
        mInstance = &made;
        return &made;
    }

    static void set_mInstance(Component* value) {
        if (T* t = dynamic_cast<T*>(value)) mInstance = t;
    }
};

}  // namespace fh
