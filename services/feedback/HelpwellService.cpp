/*
 * Sends one feedback message with its attached file to the support service and reports whether it
 * was accepted. AddCommentsAsync makes a short-lived runner, whose Run builds the whole XML
 * document first and then hands it to Post, the only coroutine here. Post sends the document,
 * waits for completion and judges the answer. The file id made while building travels along just
 * so that the log can name the request.
 */
#include "services/feedback/HelpwellService.h"

#include <sstream>

#include <pugixml.hpp>

#include "engine/core/Log.h"
#include "engine/web/WebRequest.h"
#include "services/feedback/FeedbackText.h"

namespace Tavo::Helpwell {

using Models::XmlConstants;

// Children are written in the order they are appended, so moving a line changes the document.
// pugixml escapes markup characters when saving, which means HTMLText arrives as text and not as
// nested elements. The texts pass through DropXmlForbidden because pugixml does not remove
// characters XML forbids; that also removes NUL, at which c_str() would otherwise cut the value
// short.
std::string AddCommentsRequestRunner::BuildBody(const std::string& mail, const std::string& subject,
                                                const std::string& htmlBody,
                                                const Wsdl::HelpwellFileInfo& file,
                                                std::string* fileId) const {
    using Tavo::Users::UserSaves::DropXmlForbidden;
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    auto envelope = doc.append_child("soap:Envelope");
    envelope.append_attribute("xmlns:xsi") = XmlConstants::xsiNamespace;
    envelope.append_attribute("xmlns:xsd") = XmlConstants::xsdNamespace;
    envelope.append_attribute("xmlns:soap") = XmlConstants::soapNamespace;
    auto request = envelope.append_child("soap:Body").append_child("addComments");
    request.append_attribute("xmlns") = _endpoint.ServiceNamespace().c_str();
    // UserID and IncidentID are sent as empty elements.
    request.append_child("UserID");
    request.append_child("IncidentID");
    request.append_child("Name").text() = DropXmlForbidden(subject).c_str();
    request.append_child("HTMLText").text() = DropXmlForbidden(htmlBody).c_str();
    request.append_child("CreateIncident").text() = "true";
    auto item = request.append_child("Files").append_child("Files");
    std::string id = Tavo::Users::UserSaves::NewGuid();
    item.append_child("Name").text() = DropXmlForbidden(file.name).c_str();
    item.append_child("Id").text() = id.c_str();
    item.append_child("Data").text() =
        Tavo::Users::UserSaves::Base64(file.bytes.data(), file.bytes.size()).c_str();
    item.append_child("Extension").text() = DropXmlForbidden(file.ext).c_str();
    // Counts the raw bytes, not the Base64 text: a 5-byte file has Size 5 and 8 characters of
    // Data.
    auto size = item.append_child("Size");
    size.append_attribute("xsi:type") = "xsd:int";
    size.text() = static_cast<int>(int32_t(file.bytes.size()));
    request.append_child("ApplicationCode").text() = 0;
    request.append_child("UserEmail").text() = DropXmlForbidden(mail).c_str();
    if (fileId) *fileId = id;
    std::ostringstream out;
    // The encoding here has to agree with the XML declaration and with the charset in Post's
    // content type.
    doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    return out.str();
}

// Not a coroutine itself: the body is built before Run returns, and Post gets its own copies.
Engine::Task<bool> AddCommentsRequestRunner::Run(std::string mail, std::string subject, std::string htmlBody,
                                                 Wsdl::HelpwellFileInfo file) {
    std::string fileId;
    std::string body = BuildBody(mail, subject, htmlBody, file, &fileId);
    return Post(_endpoint, std::move(body), std::move(fileId));
}

// Static and with by-value parameters, because the coroutine outlives the runner that started it:
// AddCommentsAsync destroys its runner on return, while the request may still be running.
Engine::Task<bool> AddCommentsRequestRunner::Post(Models::HelpwellEndpoint endpoint, std::string body,
                                                  std::string fileId) {
    // Logged before the body is moved into the request, while its size can still be read.
    Engine::Log::Info("feedback request: " + std::to_string(body.size()) + " bytes, file id " + fileId);
    auto request = Engine::Web::WebRequest::Post(endpoint.Url(), std::move(body), "text/xml; charset=utf-8");
    request->SetRequestHeader("SOAPAction", endpoint.SoapAction());
    request->set_timeoutSeconds(endpoint.requestTimeoutSeconds);
    request->set_connectTimeoutSeconds(endpoint.connectTimeoutSeconds);
    Engine::TaskCompletionSource<bool> done;
    // Registered before Send so that a quick completion is not missed. The result true only means
    // "finished"; success is worked out from the request afterwards.
    request->OnCompleted([done](Engine::Web::WebRequest&) mutable { done.TrySetResult(true); });
    request->Send();
    co_await done.GetTask();
    // The answer is not parsed: a lowercase "true" anywhere in it counts, but an HTTP error fails
    // even if its text contains the word.
    bool ok = !request->isNetworkError() && !request->isHttpError() &&
              request->text().find("true") != std::string::npos;
    if (request->isNetworkError())
        Engine::Log::Info("feedback answer: no response (" + request->error() + "), success false");
    else
        Engine::Log::Info("feedback answer: status " + std::to_string(request->responseCode()) + ", " +
                          std::to_string(request->text().size()) + " bytes, success " +
                          (ok ? "true" : "false"));
    co_return ok;
}

}  // namespace Tavo::Helpwell

namespace Tavo::Wsdl {

Engine::Task<bool> HelpwellService::AddCommentsAsync(const Helpwell::Models::HelpwellEndpoint& endpoint,
                                                     std::string mail, std::string subject,
                                                     std::string htmlBody, HelpwellFileInfo file) {
    Helpwell::AddCommentsRequestRunner runner(endpoint);
    return runner.Run(std::move(mail), std::move(subject), std::move(htmlBody), std::move(file));
}

}  // namespace Tavo::Wsdl
