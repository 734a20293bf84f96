/*
 * Runs HTTP transfers on the main loop without blocking it. Send checks the address, sets up a
 * curl easy handle that points into the request's own members, and hands the request to the app's
 * client. The client holds a shared pointer to each running request and drives them all from one
 * multi handle in Pump, where curl calls OnHeader and OnBody to fill in the response. Completion,
 * failure and abort all go through Finish, which stores the result once and then runs the
 * callbacks.
 */
#include "engine/web/WebRequest.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <stdexcept>

#include <curl/curl.h>

#include "engine/app/App.h"
#include "engine/app/PerApp.h"
#include "engine/core/Log.h"

namespace Engine::Web {

namespace {

// Both Send and the WebClient constructor call this, so curl is initialised before its first
// handle, whichever comes first.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::mutex g_caMutex;
std::string g_defaultCa;

bool AllowedScheme(const std::string& url) {
    std::string lower;
    for (size_t i = 0; i < url.size() && i < 8; ++i)
        lower += char(std::tolower(static_cast<unsigned char>(url[i])));
    return lower.starts_with("http://") || lower.starts_with("https://");
}

// A CR or LF would end the header line and let the rest of the value start another; a NUL would
// cut it short, as curl takes the line as a C string.
bool HasControl(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

// Curl delivers the body in pieces, so each is appended. Returning any other number than the bytes
// received would make curl fail the transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// Gets one header line per call: "Content-Type: text/html" is stored as "Content-Type" and
// "text/html". Repeated names are kept as separate entries.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* headers = static_cast<WebRequest::Headers*>(user);
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.starts_with("HTTP/")) {
        headers->clear();  // a new response (after a redirect or a 100 Continue)
        return size * count;
    }
    auto colon = line.find(':');
    // Skips the blank line that ends the headers and lines without a name.
    if (colon == std::string::npos || colon == 0) return size * count;
    std::string value = line.substr(colon + 1);
    size_t start = value.find_first_not_of(" \t");
    value = start == std::string::npos ? std::string() : value.substr(start);
    headers->emplace_back(line.substr(0, colon), value);
    return size * count;
}

}  // namespace

void SetDefaultCaFile(std::string path) {
    std::lock_guard lock(g_caMutex);
    g_defaultCa = std::move(path);
}

std::string DefaultCaFile() {
    std::lock_guard lock(g_caMutex);
    return g_defaultCa;
}

WebRequest::WebRequest(Method method, std::string url) : _method(method), _url(std::move(url)) {}

// The header list is freed after the handle that refers to it. The client's shared pointer keeps a
// running request from getting here while its handle is still in the multi handle.
WebRequest::~WebRequest() {
    if (_easy) curl_easy_cleanup(static_cast<CURL*>(_easy));
    if (_headerList) curl_slist_free_all(static_cast<curl_slist*>(_headerList));
}

// The content type passes through SetRequestHeader, so one with a line break throws. An empty one
// adds no header, and curl then sends its own default for a POST.
std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType) {
    auto r = std::make_shared<WebRequest>(Method::Post, std::move(url));
    r->_body = std::move(body);
    if (!contentType.empty()) r->SetRequestHeader("Content-Type", contentType);
    return r;
}

// Adds rather than replaces, so setting the same name twice sends two lines. A colon in the name
// would shift where the name ends.
void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    if (name.empty() || HasControl(name) || HasControl(value) || name.find(':') != std::string::npos)
        throw std::invalid_argument("WebRequest.SetRequestHeader: header \"" + name +
                                    "\" has an empty name, a colon in its name, or a line break or NUL");
    _headers.emplace_back(name, value);
}

void WebRequest::Send() { Send(App::Current()); }

void WebRequest::Send(App& app) {
    if (_started) return;
    _started = true;
    if (!AllowedScheme(_url)) {
        Finish(0, true, "only http and https addresses are allowed");
        return;
    }
    GlobalInit();
    CURL* easy = curl_easy_init();
    if (!easy) {
        Finish(0, true, "cannot create a request");
        return;
    }
    // Stored at once so that the destructor frees the handle however the request ends.
    _easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, _url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, _followRedirects ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // The request's own file wins over the shared default, which is read at Send; later changes to
    // the default don't affect this request. With neither, curl's built-in choice stands.
    if (_caFile.empty()) _caFile = DefaultCaFile();
    if (!_caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, _caFile.c_str());
    // Milliseconds win when not negative, even at 0. Otherwise seconds are converted, 60 giving
    // 60000, and negative seconds count as 0, which is no limit.
    long total = _timeoutMs >= 0 ? long(_timeoutMs) : long(std::max(0, _timeoutSeconds)) * 1000L;
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, total);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(std::max(0, _connectTimeoutSeconds)) * 1000L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    // Curl keeps these raw pointers, so the request must stay at one address until its handle is
    // removed.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &_response);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &_responseHeaders);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, _errorBuffer);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    switch (_method) {
        case Method::Head:
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
            break;
        case Method::Get:
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
            break;
        case Method::Post:
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // The explicit size lets a body contain NUL bytes. Curl doesn't copy the data given as
            // POSTFIELDS, so _body must not change during the transfer.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(_body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, _body.data());
            break;
    }
    // An empty Expect keeps large bodies from waiting on a 100-continue the peer may never send.
    curl_slist* list = curl_slist_append(nullptr, "Expect:");
    // Curl copies each string into the list, so the temporary is fine, but the list itself must
    // outlive the transfer and is kept in _headerList.
    for (auto& [name, value] : _headers) list = curl_slist_append(list, (name + ": " + value).c_str());
    _headerList = list;
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);

    auto client = WebClient::Of(app);
    // Weak, because the client already owns its running requests. The shared_from_this below needs
    // the request to be held by a shared_ptr, as the factory functions do.
    _client = client;
    client->Start(shared_from_this());
}

// The request leaves the client before Finish, so callbacks already see it gone from the active
// list. Does nothing once the request has ended.
void WebRequest::Abort() {
    if (_done) return;
    if (auto client = _client.lock()) client->Remove(*this);
    Finish(0, true, "aborted");
}

void WebRequest::OnCompleted(std::function<void(WebRequest&)> callback) {
    if (_done)
        callback(*this);
    else
        _callbacks.push_back(std::move(callback));
}

// The first call decides the result and later ones are ignored, for example when a callback aborts
// another request that ended in the same pump.
void WebRequest::Finish(long status, bool networkError, std::string error) {
    if (_done) return;
    _done = true;
    _status = status;
    _networkError = networkError;
    _error = std::move(error);
    // Moved out so a callback can call OnCompleted without changing the list being walked; as
    // _done is set, the new one runs at once. Whatever the callbacks captured is released on
    // return, including a shared pointer to this request.
    auto callbacks = std::move(_callbacks);
    _callbacks.clear();
    for (auto& c : callbacks) Log::Guarded(nullptr, [&] { c(*this); });
}

WebClient::WebClient() {
    GlobalInit();
    _multi = curl_multi_init();
}

// The easy handles must leave the multi handle before it is cleaned up; they are freed later, when
// _active releases its requests.
WebClient::~WebClient() {
    auto* multi = static_cast<CURLM*>(_multi);
    for (auto& r : _active) curl_multi_remove_handle(multi, static_cast<CURL*>(r->_easy));
    curl_multi_cleanup(multi);
}

// The hook is added where the client is made, so each client gets exactly one. Its lambda shares
// ownership, so the client lives at least as long as the hook.
std::shared_ptr<WebClient> WebClient::Of(App& app) {
    return PerApp<WebClient>(app, [&] {
        auto client = std::make_shared<WebClient>();
        app.AddPhaseHook(FramePhase::Routines, [client] { client->Pump(); });
        return client;
    });
}

// A request joins _active only once curl has accepted it. From then on it stays alive even if the
// caller drops its pointer.
void WebClient::Start(const std::shared_ptr<WebRequest>& request) {
    if (curl_multi_add_handle(static_cast<CURLM*>(_multi), static_cast<CURL*>(request->_easy)) != CURLM_OK) {
        request->Finish(0, true, "cannot start the request");
        return;
    }
    _active.push_back(request);
}

// The handle is detached before the erase, which may drop the last reference and destroy the
// request. A request not in the list is left alone.
void WebClient::Remove(WebRequest& request) {
    auto it = std::find_if(_active.begin(), _active.end(), [&](auto& r) { return r.get() == &request; });
    if (it == _active.end()) return;
    curl_multi_remove_handle(static_cast<CURLM*>(_multi), static_cast<CURL*>(request._easy));
    _active.erase(it);
}

void WebClient::Pump() {
    if (_active.empty()) return;
    auto* multi = static_cast<CURLM*>(_multi);
    int running = 0;
    curl_multi_perform(multi, &running);
    struct Ended {
        std::shared_ptr<WebRequest> request;
        CURLcode code;
    };
    // Ended requests are gathered first and completed afterwards: removing a handle invalidates
    // curl's message, and callbacks may start or abort requests and so change _active. The shared
    // pointer here keeps each request alive through its Finish.
    std::vector<Ended> ended;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = std::find_if(_active.begin(), _active.end(),
                               [&](auto& r) { return r->_easy == msg->easy_handle; });
        if (it == _active.end()) continue;
        ended.push_back({*it, msg->data.result});
    }
    for (auto& e : ended) {
        Remove(*e.request);
        // An HTTP error is still a finished transfer: a 404 arrives here as status 404 with no
        // network error.
        if (e.code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(static_cast<CURL*>(e.request->_easy), CURLINFO_RESPONSE_CODE, &status);
            e.request->Finish(status, false, {});
        } else {
            // The request's buffer usually holds the more specific text; curl's general message
            // for the code fills in when it is empty.
            std::string detail =
                e.request->_errorBuffer[0] ? e.request->_errorBuffer : curl_easy_strerror(e.code);
            e.request->Finish(0, true, detail);
        }
    }
}

// With nothing active the poll is skipped, as it would otherwise sit out the full wait.
void WebClient::PumpWait(int ms) {
    if (!_active.empty()) curl_multi_poll(static_cast<CURLM*>(_multi), nullptr, 0, ms, nullptr);
    Pump();
}

}  // namespace Engine::Web
