// The scene qdv-render draws when it is given none.
#pragma once

namespace scene {

const char* demo_scene_text();

}  // namespace scene
