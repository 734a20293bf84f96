#pragma once
// The support-service channel the feedback window uses: the subject "[app] subject" and an HTML
// page filled from the designer's template, then one "addComments" call with the dump attached.
// User text is only ever an argument or an inserted value: markup in the message, the comment or
// the app name is escaped before the placeholders are replaced, and characters XML forbids are
// dropped. Any failure is logged without the message and answered false.
// Designer fields: `_appName`, `_subjectFormat`, `_htmlTitleVar`, `_contentVar`, `_commentVar`,
// `_htmlFormat` (a text asset), and the service settings `_serviceHost`, `_endpointExtension`,
// `_serviceNamespaceRoot`, `_requestTimeout`, `_connectTimeout` (seconds).

#include <memory>
#include <string>

#include "engine/assets/BuiltinAssets.h"
#include "engine/assets/ConfigReader.h"
#include "services/feedback/FeedbackConfigBase.h"
#include "services/feedback/HelpwellService.h"

namespace Tavo::Helpwell {

class FeedbackHelpwellConfig : public Tavo::Users::UserSaves::FeedbackConfigBase {
public:
    std::string _appName;
    std::string _subjectFormat = "[{0}] {1}";
    std::string _htmlTitleVar = "$title";
    std::string _contentVar = "$container";
    std::string _commentVar = "$comment";
    std::shared_ptr<Engine::TextAsset> _htmlFormat;
    std::string _serviceHost;
    std::string _endpointExtension;
    std::string _serviceNamespaceRoot;
    int _requestTimeout = 60;
    int _connectTimeout = 15;

    Engine::Task<bool> Send(Tavo::Users::UserSaves::FeedbackArgs args) override;

    // The parts Send builds, for tests.
    std::string FormatSubject(const std::string& subject) const;
    std::string FormatPage(const std::string& body, const std::string& comment) const;
    Models::HelpwellEndpoint Endpoint() const;

    void Read(Engine::FieldReader& r);
    static void RegisterAssetTypes();

private:
    static Engine::Task<bool> Guarded(Engine::Task<bool> send);
};

}  // namespace Tavo::Helpwell
