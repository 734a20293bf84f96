#pragma once
// The e-mail channel (the game does not use it): the message with the dump attached, sent over
// SMTP with STARTTLS required and the server certificate verified, logging in with the sender's
// address and a password read at run time from the environment variable the asset names (never
// from an asset, never logged). Header values are checked: an address with a line break or that
// is not a plain address is refused, the subject loses its line breaks and is encoded per
// RFC 2047 when it is not ASCII. Every failure is logged and answered false.
// Designer fields: `_fromAddress`, `_toAddress`, `_smtpServer`, `_port`, `_passwordVariable`,
// `_timeout` (seconds).

#include <string>

#include "engine/assets/ConfigReader.h"
#include "services/feedback/FeedbackConfigBase.h"

namespace Tavo::Users::UserSaves {

class FeedbackSmtpConfig : public FeedbackConfigBase {
public:
    std::string _fromAddress;
    std::string _toAddress;
    std::string _smtpServer;
    int _port = 587;
    std::string _passwordVariable = "PIGMO_SMTP_PASSWORD";
    int _timeout = 60;

    Engine::Task<bool> Send(FeedbackArgs args) override;

    // A plain address (local@domain, no spaces, brackets, quotes or line breaks).
    static bool IsValidAddress(const std::string& address);
    // The subject as one header value: line breaks become blanks; non-ASCII text becomes
    // RFC 2047 encoded words, never splitting a character.
    static std::string EncodeSubject(const std::string& subject);

    void Read(Engine::FieldReader& r) {
        r("_fromAddress", _fromAddress)("_toAddress", _toAddress)("_smtpServer", _smtpServer)("_port", _port)(
            "_passwordVariable", _passwordVariable)("_timeout", _timeout);
    }
};

class FeedbackMessage {
public:
    FeedbackMessage(std::string email, std::string subject, std::string message, std::string version,
                    std::string analyticsId);
    // "os: ...\n\rdevice: name, model\n\rv: ...\n\ranalytics: ...\n\r" (line feed, then carriage
    // return, as the support tooling reads it).
    std::string FormatComment() const;

    std::string email, subject, message, version, analyticsId, operatingSystem, deviceName, deviceModel;
};

}  // namespace Tavo::Users::UserSaves
