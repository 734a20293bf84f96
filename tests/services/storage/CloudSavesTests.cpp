/*
 * Runs cloud saves without a real cloud: the dummy provider answers a save and a load with
 * failure, and a remote save is built by hand as an encrypted container. Both sides concern one
 * Stars model whose stored file the config packs, compares and overwrites. The model has to be
 * saved before its container is taken, because the container is built from stored files.
 */
#include "engine/platform/Files.h"
#include "services/storage/cloud/CloudSaves.h"
#include "services/storage/legacy/CryptHelper.h"
#include "tests/services/storage/StorageTestSupport.h"

using namespace Tavo::Users::CloudSaves;
using StorageTests::StorageTest;

namespace {

struct Stars {
    int stars = 0;
    TAVO_RECORD(Stars, stars)
    int CompareTo(const Stars& o) const { return stars == o.stars ? 0 : stars > o.stars ? 1 : -1; }
};

class CloudSavesTest : public StorageTest {
protected:
    // The older storage class keeps its own static state, which the base fixture does not reset,
    // so it is reset before the model is made and again in the destructor.
    CloudSavesTest() {
        Tavo::Users::Storage::Old::TavoStorage::ResetForTests();
        model = std::make_shared<Tavo::Users::TavoUserModel<Stars>>();
        config._userFilesConfig = std::make_shared<UserFilesConfig>(
            std::vector<std::shared_ptr<Tavo::Users::TavoUserModelBase>>{model},
            std::vector<std::string>{"Stars"}, std::vector<std::string>{}, std::vector<std::string>{});
    }
    ~CloudSavesTest() override { Tavo::Users::Storage::Old::TavoStorage::ResetForTests(); }

    std::shared_ptr<Tavo::Users::TavoUserModel<Stars>> model;
    CloudSavesConfig config;
};

TEST_F(CloudSavesTest, DummyProviderFailsSaveAndLoad) {
    model->data()->stars = 4;
    model->Save();
    auto args = std::make_shared<CloudArgs>("user");
    EXPECT_EQ(args->cloudSaveName, "default");
    auto saved = config.Save(args);
    ASSERT_TRUE(saved.IsCompleted());
    EXPECT_EQ(saved.GetAwaiter()->GetResult(), SavingStatus::Failed);
    // The container is put into args even though the provider then fails.
    EXPECT_EQ(args->content, config._userFilesConfig->GetDataAsEncryptedJson());
    EXPECT_FALSE(args->content.empty());

    auto loaded = config.Load(args);
    ASSERT_TRUE(loaded.IsCompleted());
    auto response = loaded.GetAwaiter()->GetResult();
    EXPECT_EQ(response.status, LoadingStatus::Failed);
    EXPECT_EQ(response.content, "");
    EXPECT_EQ(config.fireStoreConfig()->savesCollectionName(), "Saves");
    EXPECT_EQ(config.fireStoreConfig()->saveContentKey(), "Content");

    // An error inside fails the promise instead of escaping.
    CloudSavesConfig broken;
    // This config has no _userFilesConfig, and the resulting logic_error surfaces only when the
    // result is fetched.
    auto failed = broken.Save(args);
    ASSERT_TRUE(failed.IsCompleted());
    EXPECT_THROW(failed.GetAwaiter()->GetResult(), std::logic_error);
}

TEST_F(CloudSavesTest, CompareAndApplyARemoteContainer) {
    model->data()->stars = 2;
    model->Save();
    const auto local = config._userFilesConfig->GetDataAsEncryptedJson();

    Tavo::Storage::DumpModel remote;
    remote.key = Tavo::Users::CryptHelper::key();
    remote.files = {{"Stars", Tavo::Users::CryptHelper::Encrypt(R"({"stars":5})")},
                    {"Intruder", Tavo::Users::CryptHelper::Encrypt("{}")}};
    const auto remoteText = remote.ToEncryptedString();

    // The remote side holds 5 stars against 2 local ones. Nothing names an entry in neither
    // container, which counts as no change.
    CloudSavesComparer<Stars> stars("Stars"), nothing("Nothing");
    EXPECT_EQ(config.Compare(stars, remoteText), ComparisonResult::RemoteNewer);
    EXPECT_EQ(config.Compare(stars, local), ComparisonResult::NoChanges);
    EXPECT_EQ(config.Compare(nothing, remoteText), ComparisonResult::NoChanges);

    config.ApplyRemoteSave(remoteText);
    EXPECT_EQ(model->data()->stars, 5);
    EXPECT_FALSE(std::filesystem::exists(DataFile("Intruder")));
    // The same local text is now the older side, 2 against the 5 just applied.
    EXPECT_EQ(config.Compare(stars, local), ComparisonResult::LocalNewer);
}

}  // namespace
