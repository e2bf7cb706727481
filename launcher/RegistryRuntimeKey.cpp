#include "RegistryRuntimeKey.h"

#include "LaunchTexts.h"
#include "Registry.h"

namespace launcher {

namespace {

class RegistryRuntimeKey final : public run::RuntimeKey {
public:
    RegistryRuntimeKey() : registry_(KEY_READ | KEY_WOW64_32KEY) { registry_.SetRootKey(HKEY_LOCAL_MACHINE); }
    bool Open() { return registry_.OpenKey(texts::kRuntimeKey14, false) || registry_.OpenKey(texts::kRuntimeKey13, false); }
    std::vector<std::string> ValueNames() override { return registry_.GetValueNames(); }
    std::string ReadString(const std::string& name) override { return registry_.ReadString(name); }

private:
    win::TRegistry registry_;
};

} // namespace

std::unique_ptr<run::RuntimeKey> OpenRegistryRuntimeKey() {
    auto key = std::make_unique<RegistryRuntimeKey>();
    if (!key->Open()) return nullptr;
    return key;
}

} // namespace launcher
