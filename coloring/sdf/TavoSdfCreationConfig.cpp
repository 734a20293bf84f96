/*
 * Reads the import settings from JSON and runs the import they describe. ReadJson fills a copy of
 * the config through the ReadMember overloads and MakePreProcessor, then assigns it back as a
 * whole. Run passes an image through the configured steps and hands the last result to the
 * distance-field generator.
 */
#include "coloring/sdf/TavoSdfCreationConfig.h"

#include <nlohmann/json.hpp>

#include "coloring/sdf/SdfImage.h"

namespace Tavo::Fx::Sprites::SdfPipeline {

namespace {

// An absent member leaves the field as it is. The JSON library's own exception is turned into
// std::invalid_argument with the member's name, so the faulty entry can be found. A fractional
// number read into an int is truncated: 32.7 becomes 32.
template <class T>
void ReadMember(const nlohmann::json& json, const char* name, T& field) {
    auto it = json.find(name);
    if (it == json.end()) return;
    try {
        field = it->get<T>();
    } catch (const nlohmann::json::exception&) {
        throw std::invalid_argument(std::string("TavoSdfCreationConfig: member ") + name +
                                    " has the wrong type");
    }
}

// Being a non-template, this overload is chosen for Color fields. It demands exactly four
// elements, so a color without alpha is refused.
void ReadMember(const nlohmann::json& json, const char* name, Color& field) {
    auto it = json.find(name);
    if (it == json.end()) return;
    if (!it->is_array() || it->size() != 4)
        throw std::invalid_argument(std::string("TavoSdfCreationConfig: member ") + name +
                                    " is not [r, g, b, a]");
    field = Color((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>());
}

// Creates the step named by "type" and reads the members that class has; other keys are ignored. A
// missing or unknown type ends in the throw at the bottom, so a new step class needs its own
// branch here.
std::shared_ptr<TavoSdfPreProcessorConfig> MakePreProcessor(const nlohmann::json& j) {
    std::string type = j.value("type", std::string());
    if (type == "TavoSdfExpand") {
        auto p = std::make_shared<TavoSdfExpand>();
        ReadMember(j, "_alphaCutoff", p->_alphaCutoff);
        ReadMember(j, "_expandSize", p->_expandSize);
        ReadMember(j, "_crop", p->_crop);
        return p;
    }
    if (type == "TavoSdfSolidAlpha") {
        auto p = std::make_shared<TavoSdfSolidAlpha>();
        ReadMember(j, "_alphaCutoff", p->_alphaCutoff);
        return p;
    }
    if (type == "TavoFillColor") {
        auto p = std::make_shared<TavoFillColor>();
        ReadMember(j, "_alphaCutoff", p->_alphaCutoff);
        ReadMember(j, "_color", p->_color);
        return p;
    }
    if (type == "TavoFillDominantColor") {
        auto p = std::make_shared<TavoFillDominantColor>();
        ReadMember(j, "_alphaCutoff", p->_alphaCutoff);
        return p;
    }
    if (type == "TavoFillTransparentColor") {
        auto p = std::make_shared<TavoFillTransparentColor>();
        ReadMember(j, "_alphaCutoff", p->_alphaCutoff);
        return p;
    }
    if (type == "TavoAntiAliasingTransparentColor") {
        auto p = std::make_shared<TavoAntiAliasingTransparentColor>();
        ReadMember(j, "_alphaCutoff", p->_alphaCutoff);
        return p;
    }
    throw std::invalid_argument("TavoSdfCreationConfig: unknown pre-processor type \"" + type + "\"");
}

}  // namespace

TavoSdfCreationConfig::TavoSdfCreationConfig(const TavoSdfCreationConfig& other) : Engine::Asset() {
    *this = other;
}

// ReadJson passes its result through this operator, so a new setting must be added here or it is
// lost after loading. The step list is copied as shared pointers: both configs then use the same
// step objects.
TavoSdfCreationConfig& TavoSdfCreationConfig::operator=(const TavoSdfCreationConfig& other) {
    _preProcessors = other._preProcessors;
    _insideDistance = other._insideDistance;
    _outsideDistance = other._outsideDistance;
    _postProcessDistance = other._postProcessDistance;
    _postFix = other._postFix;
    _importFolder = other._importFolder;
    _importSearchPattern = other._importSearchPattern;
    return *this;
}

TavoSdfCreationConfig TavoSdfCreationConfig::FromJson(const nlohmann::json& json) {
    TavoSdfCreationConfig config;
    config.ReadJson(json);
    return config;
}

// Members absent from the document keep this config's current values, not the defaults, so a
// second read layers over the first.
void TavoSdfCreationConfig::ReadJson(const nlohmann::json& json) {
    if (!json.is_object()) throw std::invalid_argument("TavoSdfCreationConfig: not a JSON object");
    // Built aside, so a refused document leaves this config as it was.
    TavoSdfCreationConfig config(*this);
    if (auto it = json.find("_preProcessors"); it != json.end()) {
        if (!it->is_array())
            throw std::invalid_argument("TavoSdfCreationConfig: _preProcessors is not an array");
        // A present array replaces the whole list instead of adding to it; an empty one leaves no
        // steps.
        config._preProcessors.clear();
        for (const auto& entry : *it) config._preProcessors.push_back(MakePreProcessor(entry));
    }
    ReadMember(json, "_insideDistance", config._insideDistance);
    ReadMember(json, "_outsideDistance", config._outsideDistance);
    ReadMember(json, "_postProcessDistance", config._postProcessDistance);
    ReadMember(json, "_postFix", config._postFix);
    ReadMember(json, "_importFolder", config._importFolder);
    ReadMember(json, "_importSearchPattern", config._importSearchPattern);
    *this = config;
}

// Each step receives the previous step's output, so their order changes the result. TavoSdfExpand
// can change the image size, so the returned image need not match the source's.
RGBAImagePtr TavoSdfCreationConfig::Run(const RGBAImage& source) const {
    RGBAImagePtr image = RGBAImage::Create(source);
    for (const auto& step : _preProcessors) image = step->Process(*image);
    // The generator raises distances below 2 to 1, so zero or negative settings cannot cause a
    // division by zero.
    return TavoSdfGenerator::Generate(*image, _insideDistance, _outsideDistance, _postProcessDistance);
}

}  // namespace Tavo::Fx::Sprites::SdfPipeline
