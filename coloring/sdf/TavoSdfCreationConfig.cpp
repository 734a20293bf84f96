#include "coloring/sdf/TavoSdfCreationConfig.h"

#include <nlohmann/json.hpp>

#include "coloring/sdf/SdfImage.h"

namespace Tavo::Fx::Sprites::SdfPipeline {

namespace {

template <class T>
void Read(const nlohmann::json& json, const char* name, T& field) {
    auto it = json.find(name);
    if (it == json.end()) return;
    try {
        field = it->get<T>();
    } catch (const nlohmann::json::exception&) {
        throw std::invalid_argument(std::string("TavoSdfCreationConfig: member ") + name + " has the wrong type");
    }
}

void Read(const nlohmann::json& json, const char* name, Color& field) {
    auto it = json.find(name);
    if (it == json.end()) return;
    if (!it->is_array() || it->size() != 4)
        throw std::invalid_argument(std::string("TavoSdfCreationConfig: member ") + name + " is not [r, g, b, a]");
    field = Color((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>());
}

std::shared_ptr<TavoSdfPreProcessorConfig> MakePreProcessor(const nlohmann::json& j) {
    std::string type = j.value("type", std::string());
    if (type == "TavoSdfExpand") {
        auto p = std::make_shared<TavoSdfExpand>();
        Read(j, "_alphaCutoff", p->_alphaCutoff);
        Read(j, "_expandSize", p->_expandSize);
        Read(j, "_crop", p->_crop);
        return p;
    }
    if (type == "TavoSdfSolidAlpha") {
        auto p = std::make_shared<TavoSdfSolidAlpha>();
        Read(j, "_alphaCutoff", p->_alphaCutoff);
        return p;
    }
    if (type == "TavoFillColor") {
        auto p = std::make_shared<TavoFillColor>();
        Read(j, "_alphaCutoff", p->_alphaCutoff);
        Read(j, "_color", p->_color);
        return p;
    }
    if (type == "TavoFillDominantColor") {
        auto p = std::make_shared<TavoFillDominantColor>();
        Read(j, "_alphaCutoff", p->_alphaCutoff);
        return p;
    }
    if (type == "TavoFillTransparentColor") {
        auto p = std::make_shared<TavoFillTransparentColor>();
        Read(j, "_alphaCutoff", p->_alphaCutoff);
        return p;
    }
    if (type == "TavoAntiAliasingTransparentColor") {
        auto p = std::make_shared<TavoAntiAliasingTransparentColor>();
        Read(j, "_alphaCutoff", p->_alphaCutoff);
        return p;
    }
    throw std::invalid_argument("TavoSdfCreationConfig: unknown pre-processor type \"" + type + "\"");
}

}  // namespace

TavoSdfCreationConfig TavoSdfCreationConfig::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) throw std::invalid_argument("TavoSdfCreationConfig: not a JSON object");
    TavoSdfCreationConfig config;
    if (auto it = json.find("_preProcessors"); it != json.end()) {
        if (!it->is_array()) throw std::invalid_argument("TavoSdfCreationConfig: _preProcessors is not an array");
        for (const auto& entry : *it) config._preProcessors.push_back(MakePreProcessor(entry));
    }
    Read(json, "_insideDistance", config._insideDistance);
    Read(json, "_outsideDistance", config._outsideDistance);
    Read(json, "_postProcessDistance", config._postProcessDistance);
    Read(json, "_postFix", config._postFix);
    Read(json, "_importFolder", config._importFolder);
    Read(json, "_importSearchPattern", config._importSearchPattern);
    return config;
}

RGBAImagePtr TavoSdfCreationConfig::Run(const RGBAImage& source) const {
    RGBAImagePtr image = RGBAImage::Create(source);
    for (const auto& step : _preProcessors) image = step->Process(*image);
    return TavoSdfGenerator::Generate(*image, _insideDistance, _outsideDistance, _postProcessDistance);
}

}  // namespace Tavo::Fx::Sprites::SdfPipeline
