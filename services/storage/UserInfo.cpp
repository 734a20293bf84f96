/*
 * Fills in the user id only while it is empty; call Load first, or Save overwrites the stored
 * record.
 */
#include "services/storage/UserInfo.h"

#include "engine/platform/Platform.h"

namespace Tavo::Storage {

void UserInfoConfig::CreateUserId() {
    if (_userModel->userId.empty()) {
        _userModel->userId = CryptHelper::Encrypt(Engine::Platform::DeviceUniqueIdentifier());
        Save();
    }
    if (_userModel->mobileStatsId.empty()) LoadMobileStatsId();
}

}  // namespace Tavo::Storage
