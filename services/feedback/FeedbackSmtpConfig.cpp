/*
 * Sends feedback as a mail with the dump attached, through libcurl. Send first checks the settings
 * and stops with a log entry if one is unusable, then gathers the values into a Mail and hands it
 * to a worker, where SendMail blocks until the transfer ends. SendMail reports failure only by
 * throwing, which Send catches around the await. Addresses, subject and file name are checked or
 * filtered because they end up in header lines.
 */
#include "services/feedback/FeedbackSmtpConfig.h"

#include <cstdlib>
#include <memory>

#include <curl/curl.h>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/web/WebRequest.h"
#include "services/feedback/FeedbackText.h"

namespace Tavo::Users::UserSaves {

namespace {

// Holds its own copy of what the worker needs, so SendMail never reads the config asset from
// another thread.
struct Mail {
    std::string url, from, to, password, replyTo, subject, body, fileName, caFile;
    std::vector<uint8_t> attachment;
    int timeout = 60;
};

bool SendMail(const Mail& m) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) throw std::runtime_error("cannot create an SMTP request");
    CURL* c = curl.get();
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(c, CURLOPT_URL, m.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp");
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));  // STARTTLS or nothing
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, m.caFile.c_str());
    // Keeps libcurl from using signals for timeouts, which do not suit a worker thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(m.timeout));
    // Connecting gets at most 15 s and never more than the whole transfer: 60 gives 15, 5 gives 5.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(std::min(m.timeout, 15)));
    curl_easy_setopt(c, CURLOPT_USERNAME, m.from.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, m.password.c_str());
    std::string mailFrom = "<" + m.from + ">";
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, mailFrom.c_str());
    // libcurl keeps only pointers to the recipient and header lists, so their owners must live
    // until the transfer is over.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> rcpt(
        curl_slist_append(nullptr, ("<" + m.to + ">").c_str()), curl_slist_free_all);
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get());

    curl_slist* h = nullptr;
    h = curl_slist_append(h, ("From: <" + m.from + ">").c_str());
    h = curl_slist_append(h, ("To: <" + m.to + ">").c_str());
    h = curl_slist_append(h, ("Subject: " + m.subject).c_str());
    if (!m.replyTo.empty()) h = curl_slist_append(h, ("Reply-To: <" + m.replyTo + ">").c_str());
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(h, curl_slist_free_all);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    // Declared after the handle, so it is freed before the handle is cleaned up. Quoted-printable
    // and Base64 keep the two parts within the line lengths and characters that mail allows.
    std::unique_ptr<curl_mime, decltype(&curl_mime_free)> mime(curl_mime_init(c), curl_mime_free);
    curl_mimepart* text = curl_mime_addpart(mime.get());
    curl_mime_data(text, m.body.data(), m.body.size());
    curl_mime_type(text, "text/plain; charset=utf-8");
    curl_mime_encoder(text, "quoted-printable");
    curl_mimepart* file = curl_mime_addpart(mime.get());
    curl_mime_data(file, reinterpret_cast<const char*>(m.attachment.data()), m.attachment.size());
    curl_mime_filename(file, m.fileName.c_str());
    curl_mime_type(file, "application/octet-stream");
    curl_mime_encoder(file, "base64");
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK)
        throw std::runtime_error(std::string("SMTP send failed: ") +
                                 (error[0] ? error : curl_easy_strerror(code)));
    return true;
}

// A plain function, so the mail moves into the worker's closure outside any coroutine frame.
Engine::Task<bool> SendOnWorker(std::shared_ptr<const Mail> m) {
    return Engine::TaskRun([m] { return SendMail(*m); });
}

// Drops characters that could end the quoted name or its header line, or act as a path: "a/b.dump"
// becomes "ab.dump". If nothing is left, a fixed name is used.
std::string FileNameOf(const std::string& name) {
    std::string out;
    for (char ch : name)
        if (ch != '\r' && ch != '\n' && ch != '"' && ch != '\\' && ch != '/' && ch != '\0') out += ch;
    return out.empty() ? "feedback.dump" : out;
}

}  // namespace

// Accepts a single @ with text on both sides, printable ASCII without spaces or the listed
// punctuation, and a domain with an inner dot. Line breaks and angle brackets would break the
// header lines built around the address. The first check also ensures the domain is not empty
// before front and back read it.
bool FeedbackSmtpConfig::IsValidAddress(const std::string& a) {
    size_t at = a.find('@');
    if (at == std::string::npos || at == 0 || at + 1 >= a.size() || a.find('@', at + 1) != std::string::npos)
        return false;
    if (a.size() > 254) return false;
    for (char ch : a) {
        auto u = static_cast<unsigned char>(ch);
        if (u <= 0x20 || u >= 0x7F || std::string_view("<>()[]\\,;:\"").find(ch) != std::string_view::npos)
            return false;
    }
    std::string domain = a.substr(at + 1);
    return domain.find('.') != std::string::npos && domain.front() != '.' && domain.back() != '.' &&
           domain.find("..") == std::string::npos;
}

std::string FeedbackSmtpConfig::EncodeSubject(const std::string& subject) {
    std::string clean = DropXmlForbidden(subject);
    // A line break would end the Subject header, so breaks and tabs become spaces.
    for (char& ch : clean)
        if (ch == '\r' || ch == '\n' || ch == '\t') ch = ' ';
    bool ascii = true;
    for (char ch : clean)
        if (static_cast<unsigned char>(ch) >= 0x80) ascii = false;
    if (ascii) return clean;
    // Encoded words of at most 45 bytes of text (60 of Base64), each ending on a character boundary.
    std::string out;
    size_t i = 0;
    while (i < clean.size()) {
        // 45 bytes make 60 Base64 characters without padding; with the 12 around them a word has
        // 72, under the limit of 75. For 60 bytes of two-byte characters, byte 45 is a
        // continuation, so the first word ends at 44 and the second holds 16.
        size_t end = std::min(clean.size(), i + 45);
        while (end < clean.size() && (static_cast<unsigned char>(clean[end]) & 0xC0) == 0x80) --end;
        if (!out.empty()) out += ' ';
        out += "=?UTF-8?B?" + Base64(clean.data() + i, end - i) + "?=";
        i = end;
    }
    return out;
}

Engine::Task<bool> FeedbackSmtpConfig::Send(FeedbackArgs args) {
    Mail m;
    // The server name goes straight into the URL, so characters that would start a path, a port or
    // a login are refused.
    std::string problem;
    if (!IsValidAddress(_fromAddress) || !IsValidAddress(_toAddress))
        problem = "the sender or recipient address is not valid";
    else if (_smtpServer.empty() || _smtpServer.find_first_of("/\r\n@:") != std::string::npos || _port <= 0 ||
             _port > 65535)
        problem = "the server setting is not valid";
    const char* password = _passwordVariable.empty() ? nullptr : std::getenv(_passwordVariable.c_str());
    if (problem.empty() && (!password || !*password))
        problem = "the password variable " + _passwordVariable + " is not set";
    if (!problem.empty()) {
        Engine::Log::Error("[FeedbackSmtp] " + problem + "; nothing sent");
        co_return false;
    }
    m.url = "smtp://" + _smtpServer + ":" + std::to_string(_port);
    m.from = _fromAddress;
    m.to = _toAddress;
    m.password = password;
    // A bad reply address does not stop the send; the mail goes without a Reply-To line.
    if (!args.mail.empty()) {
        if (IsValidAddress(args.mail))
            m.replyTo = args.mail;
        else
            Engine::Log::Warning(
                "[FeedbackSmtp] the reply-to address is not a plain address; it is left out");
    }
    m.subject = EncodeSubject(args.subject);
    m.body = DropXmlForbidden(args.body);
    m.fileName = FileNameOf(args.attachment.dumpName);
    m.attachment = std::move(args.attachment.dumpFile);
    m.caFile = Engine::Web::DefaultCaFile();
    // libcurl reads 0 as no time limit, so the smallest value passed is 1 second.
    m.timeout = std::max(1, _timeout);
    std::string failure;
    try {
        // The result is not looked at, as SendMail either returns true or throws.
        co_await SendOnWorker(std::make_shared<const Mail>(std::move(m)));
        Engine::Log::Info("[FeedbackSmtp] feedback sent");
        co_return true;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    Engine::Log::Error("[FeedbackSmtp] " + failure);
    co_return false;
}

FeedbackMessage::FeedbackMessage(std::string e, std::string s, std::string msg, std::string v, std::string id)
    : email(std::move(e)),
      subject(std::move(s)),
      message(std::move(msg)),
      version(std::move(v)),
      analyticsId(std::move(id)),
      operatingSystem(Engine::Platform::OperatingSystem()),
      deviceName(Engine::Platform::DeviceName()),
      deviceModel(Engine::Platform::DeviceModel()) {}

// Lines end in line feed then carriage return, the pair that FormatPage turns into a single break
// when it stands in a message body.
std::string FeedbackMessage::FormatComment() const {
    return "os: " + operatingSystem + "\n\rdevice: " + deviceName + ", " + deviceModel + "\n\rv: " + version +
           "\n\ranalytics: " + analyticsId + "\n\r";
}

}  // namespace Tavo::Users::UserSaves
