#pragma once
// Web requests on libcurl's multi interface, advanced by the app's web client once a frame from
// the main loop (no thread of their own): HEAD, GET and POST with a body, a content type and
// extra headers; whole-request and connect time-outs (60 s and 15 s by default, 0 for none).
// Results: done, network error (no response: refused, unknown host, TLS failure, time-out) with
// its text, HTTP error (status 400 or above), status, response headers in arrival order (those of
// the last response after redirects) and the body.
// TLS peer and host verification are always on; a CA file may be named (tests use their own CA),
// never a switch that turns checking off. Only http and https are allowed, also for redirects.
// Header names and values with CR, LF or NUL are refused. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class App;
}

namespace Engine::Web {

enum class Method { Head, Get, Post };

// The CA bundle requests use when they name none ("" = the system's). Tests point it at the CA
// that signed their loopback peer's certificate; verification itself cannot be turned off.
void SetDefaultCaFile(std::string path);
std::string DefaultCaFile();

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    WebRequest(Method method, std::string url);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    static std::shared_ptr<WebRequest> Head(std::string url) {
        return std::make_shared<WebRequest>(Method::Head, std::move(url));
    }
    static std::shared_ptr<WebRequest> Get(std::string url) {
        return std::make_shared<WebRequest>(Method::Get, std::move(url));
    }
    static std::shared_ptr<WebRequest> Post(std::string url, std::string body, std::string contentType);

    // Settings, before Send.
    // Throws std::invalid_argument for a name or value with CR, LF or NUL, or an empty name.
    void SetRequestHeader(const std::string& name, const std::string& value);
    void set_timeoutSeconds(int s) { _timeoutSeconds = s; }
    int timeoutSeconds() const { return _timeoutSeconds; }
    void set_connectTimeoutSeconds(int s) { _connectTimeoutSeconds = s; }
    void set_timeoutMilliseconds(int ms) { _timeoutMs = ms; }
    void set_caFile(std::string path) { _caFile = std::move(path); }
    void set_followRedirects(bool on) { _followRedirects = on; }

    // Starts the request on `app`'s client (the current app's by default). A second Send does
    // nothing. A URL that is not http(s) ends at once with a network error.
    void Send();
    void Send(App& app);
    // Stops a running request; it ends as a network error "aborted".
    void Abort();
    // Runs on the main thread when the request ends (at once if it already has).
    void OnCompleted(std::function<void(WebRequest&)> callback);

    Method method() const { return _method; }
    const std::string& url() const { return _url; }
    const std::string& body() const { return _body; }
    bool isDone() const { return _done; }
    bool isNetworkError() const { return _networkError; }
    bool isHttpError() const { return _done && !_networkError && _status >= 400; }
    const std::string& error() const { return _error; }
    long responseCode() const { return _status; }
    const Headers& responseHeaders() const { return _responseHeaders; }
    const std::string& text() const { return _response; }

private:
    friend class WebClient;
    void Finish(long status, bool networkError, std::string error);

    Method _method;
    std::string _url;
    std::string _body;
    Headers _headers;
    int _timeoutSeconds = 60;
    int _timeoutMs = -1;  // overrides seconds when set
    int _connectTimeoutSeconds = 15;
    std::string _caFile;
    bool _followRedirects = true;

    bool _started = false, _done = false, _networkError = false;
    long _status = 0;
    std::string _error;
    Headers _responseHeaders;
    std::string _response;
    std::vector<std::function<void(WebRequest&)>> _callbacks;
    void* _easy = nullptr;        // CURL*
    void* _headerList = nullptr;  // curl_slist*
    char _errorBuffer[256] = {};
    std::weak_ptr<class WebClient> _client;
};

// The requests of one app; its frame hook advances them once a frame.
class WebClient : public std::enable_shared_from_this<WebClient> {
public:
    WebClient();
    ~WebClient();
    static std::shared_ptr<WebClient> Of(App& app);

    void Start(const std::shared_ptr<WebRequest>& request);
    void Remove(WebRequest& request);
    // Advances every running request without waiting; finished ones complete here.
    void Pump();
    // Waits up to `ms` for network activity, then pumps (tests that drive frames by hand).
    void PumpWait(int ms);
    size_t activeCount() const { return _active.size(); }

private:
    void* _multi = nullptr;  // CURLM*
    std::vector<std::shared_ptr<WebRequest>> _active;
};

}  // namespace Engine::Web
