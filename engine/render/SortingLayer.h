#pragma once
// Sorting layers by name, drawn in the order they were defined ("Default" is always there, at 0).
// Renderers keep the layer's id; the draw order compares the layer's value, then the order in layer.

#include <string>
#include <vector>

namespace Engine::SortingLayer {
// Defines the layers in draw order; "Default" is inserted first when missing. Ids are stable.
void Define(const std::vector<std::string>& names);
// The id of a layer name; unknown names give the "Default" id 0.
int NameToID(const std::string& name);
std::string IDToName(int id);
// The position in draw order of a layer id.
int GetLayerValueFromID(int id);
}  // namespace Engine::SortingLayer
