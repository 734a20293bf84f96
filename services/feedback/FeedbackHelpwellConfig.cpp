/*
 * Builds one support request from the user's text and sends it. Send is no coroutine: it does the
 * building before it returns, so errors there are caught in Send itself, while a failure of the
 * running call is caught in Guarded. Both end as a task that gives false.
 */
#include "services/feedback/FeedbackHelpwellConfig.h"

#include "core/extensions/CompositeFormat.h"
#include "engine/core/Log.h"
#include "services/feedback/FeedbackSmtpConfig.h"
#include "services/feedback/FeedbackText.h"

namespace Tavo::Helpwell {

using namespace Tavo::Users::UserSaves;

// The app name fills {0} and the subject {1}: "Paint" and "Help" give "[Paint] Help" with the
// default format. The outer DropXmlForbidden also covers the format text.
std::string FeedbackHelpwellConfig::FormatSubject(const std::string& subject) const {
    return DropXmlForbidden(Tavo::Core::CompositeFormat::Format(
        _subjectFormat, Tavo::Core::Args(_appName, DropXmlForbidden(subject))));
}

std::string FeedbackHelpwellConfig::FormatPage(const std::string& body, const std::string& comment) const {
    // The pair is replaced before the single line feed; otherwise "a\n\rb" would give a break
    // followed by a stray carriage return.
    std::string content =
        ReplaceAll(ReplaceAll(HtmlEscape(DropXmlForbidden(body)), "\n\r", "<p/>"), "\n", "<p/>");
    // Here line breaks become a visible backslash and letter, which keeps the comment on one line
    // of the page.
    std::string note =
        ReplaceAll(ReplaceAll(HtmlEscape(DropXmlForbidden(comment)), "\n", "\\n"), "\r", "\\r");
    std::string page = _htmlFormat ? _htmlFormat->text : std::string();
    if (!_htmlFormat) Engine::Log::Error("[Feedback] " + name() + ": no HTML template; the page is empty");
    page = ReplaceAll(std::move(page), _htmlTitleVar, HtmlEscape(DropXmlForbidden(_appName)));
    page = ReplaceAll(std::move(page), _commentVar, note);
    // The message goes in last, so placeholder names inside it stay as typed.
    page = ReplaceAll(std::move(page), _contentVar, content);
    return page;
}

Models::HelpwellEndpoint FeedbackHelpwellConfig::Endpoint() const {
    return {_serviceHost, _endpointExtension, _serviceNamespaceRoot, _requestTimeout, _connectTimeout};
}

Engine::Task<bool> FeedbackHelpwellConfig::Send(FeedbackArgs args) {
    try {
        std::string subject = FormatSubject(args.subject);
        std::string page = FormatPage(args.body, args.comment);
        const std::string& dumpName = args.attachment.dumpName;
        // Splits at the last dot, which stays with the extension: "save.tar.gz" gives "save.tar"
        // and ".gz". Without a dot, substr takes the whole name.
        size_t dot = dumpName.rfind('.');
        Wsdl::HelpwellFileInfo file{dumpName.substr(0, dot),
                                    dot == std::string::npos ? std::string() : dumpName.substr(dot),
                                    std::move(args.attachment.dumpFile)};
        // An address has no line breaks or tabs; whatever the user typed around it goes.
        std::string mail;
        for (char c : DropXmlForbidden(args.mail))
            if (c != '\r' && c != '\n' && c != '\t') mail += c;
        return Guarded(
            Wsdl::HelpwellService::AddCommentsAsync(Endpoint(), mail, subject, page, std::move(file)));
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[Feedback] the request could not be built: ") + e.what());
        return Engine::TaskFromResult(false);
    }
}

Engine::Task<bool> FeedbackHelpwellConfig::Guarded(Engine::Task<bool> send) {
    std::string failure;
    try {
        co_return co_await send;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    Engine::Log::Error("[Feedback] sending failed: " + failure);
    co_return false;
}

void FeedbackHelpwellConfig::Read(Engine::FieldReader& r) {
    r("_appName", _appName)("_subjectFormat", _subjectFormat)("_htmlTitleVar", _htmlTitleVar)(
        "_contentVar", _contentVar)("_commentVar", _commentVar)("_htmlFormat", _htmlFormat)(
        "_serviceHost", _serviceHost)("_endpointExtension", _endpointExtension)(
        "_serviceNamespaceRoot", _serviceNamespaceRoot)("_requestTimeout", _requestTimeout)("_connectTimeout",
                                                                                            _connectTimeout);
}

// Registers the SMTP channel too, so one call covers both.
void FeedbackHelpwellConfig::RegisterAssetTypes() {
    Engine::ConfigRegistry::Register<FeedbackHelpwellConfig>("FeedbackHelpwellConfig");
    Engine::ConfigRegistry::Register<FeedbackSmtpConfig>("FeedbackSmtpConfig");
}

}  // namespace Tavo::Helpwell
