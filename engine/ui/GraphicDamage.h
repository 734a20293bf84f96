#pragma once
// Changes that show only where one graphic draws (a new texture or colour, a turning loading
// indicator, a graphic going away) damage that part of the screen instead of recompositing all
// of it, when the graphic's screen area can be told.

#include "engine/math/Quaternion.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Engine::UI {

class Graphic;

// Damages the screen under the graphic's rect. False when that cannot be told (no composite yet,
// a canvas drawn into a texture, a graphic that draws outside its rect): the caller must then
// count the change as one of the whole screen.
bool DamageWhereDrawn(const Graphic& g);
// Damages under every enabled graphic of a childless object that draws nothing else; false as above.
bool DamageWhereDrawn(const GameObject& g);
// Turns a childless object whose graphics report their damage, damaging where they were and where
// they are; any other object turns as usual.
void TurnReportingDamage(Transform& t, Quaternion localRotation);

}  // namespace Engine::UI
