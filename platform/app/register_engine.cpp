/*
 * Runs the six folders' register functions in a fixed order, one time, behind a std::once_flag.
 */
#include "platform/app/register_engine.h"

#include <mutex>

#include "platform/anim/register_anim.h"
#include "platform/audio/register_audio.h"
#include "platform/physics/register_physics.h"
#include "platform/render/register_render.h"
#include "platform/services/register_services.h"
#include "platform/ui/register_ui.h"

namespace eng {

void register_engine_components() {
    static std::once_flag once;
    // A second thread arriving during the first run blocks here, so whoever returns finds the
    // whole list done.
    std::call_once(once, [] {
        register_physics_components();
        register_anim_components();
        register_render_components();
        register_ui_components();
        register_audio_components();
        register_services_components();
    });
}

}  // namespace eng
