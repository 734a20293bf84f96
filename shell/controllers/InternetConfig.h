#pragma once
// The internet check's address and time-out, and the publisher's policy addresses (which no code
// reads). Configuration asset "InternetConfig"; designer fields `_testUrl`, `_privacyPolicyUrl`,
// `_termsOfUseUrl`, `_testTimeout` (milliseconds).

#include <string>

#include "engine/assets/ConfigReader.h"

namespace Pigmo::Configs::Common {

class InternetConfig : public Engine::Asset {
public:
    std::string _testUrl;
    std::string _privacyPolicyUrl;
    std::string _termsOfUseUrl;
    int _testTimeout = 5000;

    const std::string& TestUrl() const { return _testUrl; }
    const std::string& PrivacyPolicyUrl() const { return _privacyPolicyUrl; }
    const std::string& TermsOfUseUrl() const { return _termsOfUseUrl; }
    int TestTimeout() const { return _testTimeout; }

    void Read(Engine::FieldReader& r) {
        r("_testUrl", _testUrl)("_privacyPolicyUrl", _privacyPolicyUrl)("_termsOfUseUrl", _termsOfUseUrl)(
            "_testTimeout", _testTimeout);
    }
    static void RegisterAssetTypes() { Engine::ConfigRegistry::Register<InternetConfig>("InternetConfig"); }
};

}  // namespace Pigmo::Configs::Common
