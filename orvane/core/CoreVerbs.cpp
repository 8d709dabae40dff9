/*
 * Implements the host's basic commands on objects, styles and cameras, and registers each handler
 * under its verb text. A handler checks its arguments before it changes anything; a failed check
 * logs an error and returns false. Objects are looked up by name in DarezerLib, and the two style
 * commands share target_style to get from the command's target to the style.
 */
#include "CoreVerbs.h"

#include "CameraLib.h"
#include "CommandLib.h"
#include "CommandOptions.h"
#include "DarezerLib.h"
#include "Logger.h"
#include "Style.h"

namespace Orvane {

namespace {

// "on Style NAME": the style of the object NAME.
Style* target_style(const Command& c) {
    // A null result means the error is already logged, so callers just return false. The style
    // belongs to the object and dies with it.
    if (c.object_type != "Style") {
        Logger::error("%1: needs \"on Style NAME\"\n", c.verb);
        return nullptr;
    }
    GObj* object = DarezerLib::instance()->find(c.object_name);
    if (!object) {
        Logger::error("%1: no object named %2\n", c.verb, c.object_name);
        return nullptr;
    }
    return object->style();
}

bool destroy_objects(const Command& c) {
    if (c.args.empty()) {
        Logger::error("destroy objects: no object named\n");
        return false;
    }
    // All names are checked before the first removal, so one unknown name leaves every object in
    // place.
    for (const std::string& name : c.args)
        if (!DarezerLib::instance()->exists(name)) {
            Logger::error("destroy objects: no object named %1\n", name);
            return false;
        }
    for (const std::string& name : c.args) DarezerLib::instance()->remove(name);
    return true;
}

// "rename object OLD name NEW".
bool rename_object(const Command& c) {
    if (c.args.size() != 3 || c.args[1] != "name") {
        Logger::error("rename object: expected \"rename object OLD name NEW\"\n");
        return false;
    }
    // The registry checks both names and logs its own error, so none is added here.
    return DarezerLib::instance()->rename(c.args[0], c.args[2]);
}

bool set_attribute(const Command& c) {
    if (c.args.size() != 3 || c.args[1] != "value") {
        Logger::error("set attribute: expected \"set attribute KEY value VALUE\"\n");
        return false;
    }
    // Readers of the clips take them as numbers: a value that is not one would be dropped
    // without a word when the property is drawn. Percentile clips are percentages.
    const std::string& key = c.args[0];
    const bool percentile = key == "pclip" || key == "low_pclip" || key == "high_pclip";
    double number = 0;
    // The value is parsed only for the five clip keys; for others it is stored as given and
    // `number` stays 0.
    if ((percentile || key == "low_clip" || key == "high_clip") &&
        !parse_double(c.args[2], number)) {
        Logger::error("set attribute: %1 needs a number, not \"%2\"\n", key, c.args[2]);
        return false;
    }
    // Both ends are allowed: a pclip of 0 or 100 passes and 100.5 is refused, while a low_clip of
    // -5 never meets this test.
    if (percentile && (number < 0 || number > 100)) {
        Logger::error("set attribute: %1 needs a percentage from 0 to 100, not %2\n", key,
                      c.args[2]);
        return false;
    }
    Style* style = target_style(c);
    if (!style) return false;
    style->set_attribute(c.args[0], c.args[2]);
    return true;
}

bool update_style(const Command& c) {
    if (!c.args.empty()) {
        Logger::error("update: unexpected \"%1\"\n", c.args[0]);
        return false;
    }
    Style* style = target_style(c);
    if (!style) return false;
    style->update();
    return true;
}

bool update_all_cameras(const Command& c) {
    // A target is refused as well as arguments, because the command acts on all cameras at once.
    if (!c.args.empty() || !c.object_type.empty()) {
        Logger::error("update all cameras: takes no option\n");
        return false;
    }
    CameraLib::instance()->update_all_cameras();
    return true;
}

}  // namespace

void register_core_verbs(CommandLib& lib) {
    lib.register_verb("destroy objects", destroy_objects);
    lib.register_verb("rename object", rename_object);
    lib.register_verb("set attribute", set_attribute);
    lib.register_verb("update", update_style);
    lib.register_verb("update all cameras", update_all_cameras);
}

}  // namespace Orvane
