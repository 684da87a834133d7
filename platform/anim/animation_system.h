// Advances every enabled Animator of the scene once per frame. The engine calls it after the
// routine and delayed-call phase and before LateUpdate, so camera and follow code in
// LateUpdate sees this frame's animated values.
#pragma once

namespace eng {

class Scene;

class AnimationSystem {
public:
    // dt: this frame's game time (scaled). Animators enabled or created during the pass first
    // advance in the next frame.
    static void update(Scene& scene, float dt);
};

}  // namespace eng
