#pragma once
// An authoring aid: copies a sprite's geometry into a mesh (vertices with z = 0, texture
// coordinates, triangles), replacing what the mesh held. "_sprite" refers to a picture, used whole.

#include <memory>

#include "engine/assets/ConfigReader.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"

namespace Brimble::Configs::Tools {

class SpriteMeshConverter : public Engine::Asset {
public:
    Engine::SpritePtr _sprite;
    std::shared_ptr<Engine::Mesh> _mesh;

    // Nothing happens without both a sprite and a mesh.
    void Convert();

    void Read(Engine::FieldReader& r);
    static void RegisterAssetTypes() { Engine::ConfigRegistry::Register<SpriteMeshConverter>("SpriteMeshConverter"); }
};

}  // namespace Brimble::Configs::Tools
