#pragma once
// The support service's "addComments" call: a SOAP 1.1 document (built with pugixml, in the
// service's element order, the dump attached in Base64) POSTed to the integration endpoint with
// its SOAPAction header. Success is an answer without HTTP or network error that contains "true".
// The log gets only the size of the request, the file id and the outcome: the document holds the
// sender's address, the message and the dump. The request has a whole-request and a connect
// time-out, and the frame loop goes on while it runs.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/tasks/Task.h"

namespace Tavo::Helpwell::Models {

struct XmlConstants {
    static constexpr const char* soapPrefix = "soap";
    static constexpr const char* soapNamespace = "http://schemas.xmlsoap.org/soap/envelope/";
    static constexpr const char* xsiPrefix = "xsi";
    static constexpr const char* xsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";
    static constexpr const char* xsdPrefix = "xsd";
    static constexpr const char* xsdNamespace = "http://www.w3.org/2001/XMLSchema";
    static constexpr const char* serviceNamespaceSuffix = "/SupportServiceData/1.0.0.1";
};

struct ServiceConstants {
    static constexpr const char* path = "/usp_global/ws_mob/";
    static constexpr const char* interfaceName = "HelpwellIntegration_1_0_0_1";
    static constexpr const char* actionSuffix = "#HelpwellIntegration_1_0_0_1:addComments";
};

// Where the service lives: settings of the feedback asset (the fixed parts are above).
struct HelpwellEndpoint {
    std::string serviceHost;           // "https://support.example"
    std::string endpointExtension;     // the interface file's extension, ".php"
    std::string serviceNamespaceRoot;  // "http://support.example/usp_global"
    int requestTimeoutSeconds = 60;
    int connectTimeoutSeconds = 15;

    std::string Url() const {
        return serviceHost + ServiceConstants::path + ServiceConstants::interfaceName + endpointExtension;
    }
    std::string ServiceNamespace() const {
        return serviceNamespaceRoot + XmlConstants::serviceNamespaceSuffix;
    }
    std::string SoapAction() const {
        std::string action(1, '"');
        action += ServiceNamespace();
        action += ServiceConstants::actionSuffix;
        action += '"';
        return action;
    }
};

}  // namespace Tavo::Helpwell::Models

namespace Tavo::Wsdl {

struct HelpwellFileInfo {
    std::string name;  // without extension
    std::string ext;   // with its dot
    std::vector<uint8_t> bytes;
};

}  // namespace Tavo::Wsdl

namespace Tavo::Helpwell {

class AddCommentsRequestRunner {
public:
    explicit AddCommentsRequestRunner(Models::HelpwellEndpoint endpoint) : _endpoint(std::move(endpoint)) {}

    Engine::Task<bool> Run(std::string mail, std::string subject, std::string htmlBody,
                           Wsdl::HelpwellFileInfo file);
    // The request document, with a new file id; `fileId` receives it.
    std::string BuildBody(const std::string& mail, const std::string& subject, const std::string& htmlBody,
                          const Wsdl::HelpwellFileInfo& file, std::string* fileId = nullptr) const;

private:
    static Engine::Task<bool> Post(Models::HelpwellEndpoint endpoint, std::string body, std::string fileId);
    Models::HelpwellEndpoint _endpoint;
};

}  // namespace Tavo::Helpwell

namespace Tavo::Wsdl {

class HelpwellService {
public:
    static Engine::Task<bool> AddCommentsAsync(const Helpwell::Models::HelpwellEndpoint& endpoint,
                                               std::string mail, std::string subject, std::string htmlBody,
                                               HelpwellFileInfo file);
};

}  // namespace Tavo::Wsdl
