#pragma once
// A user-identity record and its model. The game does not use them.

#include <string>

#include "services/storage/TavoUserModel.h"

namespace Tavo::Storage {

struct UserInfo {
    std::string userId;
    std::string mobileStatsId;
    std::string email;
    std::string message;
    TAVO_RECORD(UserInfo, userId, mobileStatsId, email, message)
};

class UserInfoConfig : public TavoUserModel<UserInfo> {
public:
    using TavoUserModel<UserInfo>::TavoUserModel;
    // A missing user id becomes the encrypted device id (the platform's random install id), saved.
    void CreateUserId();

private:
    void LoadMobileStatsId() {}
};

}  // namespace Tavo::Storage
