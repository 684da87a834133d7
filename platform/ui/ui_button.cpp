/*
 * Turns the click calls of a scene file into checked ButtonCall values and runs them when the
 * button is pressed. Loading rejects a call whose target lacks the operation, while press() looks
 * the name up again, because calls can also be added in code and targets can change or go. press()
 * itself does not consult accepts_input().
 */
#include "platform/ui/ui_button.h"

#include "platform/core/game_object.h"
#include "platform/core/guarded_hook.h"
#include "platform/core/log.h"
#include "platform/ui/ui_group.h"

namespace eng {

namespace {

bool has_op(const GameObject& g, std::string_view op) {
    // Components without type info are passed over; disabled ones still count.
    for (auto& c : g.components())
        if (const TypeInfo* ti = c->type_info(); ti && ti->op(op)) return true;
    return false;
}

}  // namespace

void FieldCodec<ButtonCall>::read(const Json& j, BindContext& ctx, ButtonCall& out) {
    if (!j.is_object()) throw FieldError("expected { \"target\": object, \"op\": name, \"arg\": value }");
    for (auto& [k, v] : j.items())
        if (k != "target" && k != "op" && k != "arg") throw FieldError("unknown key \"" + k + "\" in a click call");
    if (!j.contains("op") || !j["op"].is_string() || j["op"].get<std::string>().empty())
        throw FieldError("a click call needs \"op\"");
    // Resets the whole call, so no argument is left over from an earlier value.
    out = {};
    out.op = j["op"].get<std::string>();
    // A missing "target" is read as if the scene had said ".".
    FieldCodec<GameObject*>::read(j.contains("target") ? j["target"] : Json("."), ctx, out.target);
    if (!out.target) throw FieldError("click call '" + out.op + "' has no target");
    // Checked here so a scene that binds a control to a missing operation is refused at load.
    if (!has_op(*out.target, out.op))
        throw FieldError("object '" + out.target->name() + "' has no operation '" + out.op + "'");
    // Booleans travel as the numbers 1 and 0, and an explicit null is the same as leaving "arg"
    // out.
    if (j.contains("arg")) {
        const Json& a = j["arg"];
        if (a.is_number())
            out.arg.number = a.get<double>();
        else if (a.is_boolean())
            out.arg.number = a.get<bool>() ? 1.0 : 0.0;
        else if (a.is_string())
            out.arg.text = a.get<std::string>();
        else if (!a.is_null())
            throw FieldError("\"arg\" must be a number, true/false or a string");
    }
}

int UiButton::press() {
    int ran = 0;
    // A call may destroy this button or change the scene: work on copies.
    std::vector<ButtonCall> calls = on_click;
    for (const ButtonCall& call : calls) {
        if (!call.target || call.target->destroyed()) continue;
        // The components are listed before any runs, since an operation may add or remove some and
        // upset a loop over the live list. Those destroyed by an earlier operation are skipped
        // below.
        std::vector<Component*> comps;
        for (auto& c : call.target->components()) comps.push_back(c.get());
        bool found = false;
        for (Component* c : comps) {
            if (c->destroyed()) continue;
            const TypeInfo* ti = c->type_info();
            const OpInfo* op = ti ? ti->op(call.op) : nullptr;
            if (!op) continue;
            found = true;
            guarded_hook(c, "a button's call", [&] { op->call(*c, call.arg); });
            // Counts operations, not calls: one call whose target has two components with the
            // operation adds 2.
            ++ran;
        }
        // Also reached when the components that had the operation were destroyed by an earlier
        // call.
        if (!found)
            log_error("button '" + game_object()->name() + "': '" + call.target->name() + "' has no operation '" +
                      call.op + "'");
    }
    return ran;
}

bool UiButton::accepts_input() const {
    if (!is_active_and_enabled() || !interactable) return false;
    GroupState g = effective_group_state(*game_object());
    return g.interactable && g.blocks_raycasts;
}

bool UiButton::bound_to(std::string_view op) const {
    for (auto& c : on_click)
        if (c.op == op) return true;
    return false;
}

void UiButton::reflect() {
    registry()
        .add<UiButton>("UiButton")
        .field("interactable", &UiButton::interactable)
        .field("press_scale", &UiButton::press_scale)
        .field("on_click", &UiButton::on_click);
}

}  // namespace eng
