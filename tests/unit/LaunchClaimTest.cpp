// Whether a launcher may launch: the claim is taken when free, let go, or left
// behind by a launcher that ended without letting go, and refused while another
// launcher holds it, including one whose claim this process may not even open.
#include "LaunchClaim.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using launcher::LaunchClaim;

namespace {

// Another launcher: a thread of its own, since a mutex belongs to the thread that
// took it. It ends at once, keeping its claim (as a killed launcher does), holds
// it until it goes, or lets go of it at once and goes on.
class OtherLauncher {
public:
    enum class Then { EndsHoldingIt, HoldsIt, LetsGo };
    explicit OtherLauncher(Then then)
        : then_(then), answered_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
          letGo_(CreateEventA(nullptr, TRUE, FALSE, nullptr)), thread_(CreateThread(nullptr, 0, Run, this, 0, nullptr)) {}
    ~OtherLauncher() {
        SetEvent(letGo_.get());
        if (thread_) WaitForSingleObject(thread_.get(), INFINITE);
    }
    OtherLauncher(const OtherLauncher&) = delete;
    OtherLauncher& operator=(const OtherLauncher&) = delete;

    // True once its Take() has answered true (and, for one that ends, it has ended;
    // for one that lets go, it has let go).
    bool Took() {
        if (!thread_ || !answered_ || !letGo_) return false;
        WaitForSingleObject(then_ == Then::EndsHoldingIt ? thread_.get() : answered_.get(), INFINITE);
        return took_;
    }

private:
    static DWORD WINAPI Run(void* self) {
        auto& o = *static_cast<OtherLauncher*>(self);
        o.took_ = o.claim_.Take();
        if (o.then_ == Then::LetsGo) o.claim_.Release();
        SetEvent(o.answered_.get());
        if (o.then_ != Then::EndsHoldingIt) {
            WaitForSingleObject(o.letGo_.get(), INFINITE);
            o.claim_.Release();
        }
        return 0;
    }

    const Then then_;
    // Its release from this thread, once the other has ended, fails harmlessly:
    // the claim was the ended thread's.
    LaunchClaim claim_;
    bool took_ = false; // written before answered_ is set, read after
    win::Handle answered_, letGo_;
    win::Handle thread_;
};

// A claim that exists but may not be opened: its DACL is present and empty.
win::Handle ClaimNoOneMayOpen() {
    SECURITY_DESCRIPTOR descriptor;
    ACL emptyAcl;
    if (!InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !InitializeAcl(&emptyAcl, sizeof emptyAcl, ACL_REVISION) ||
        !SetSecurityDescriptorDacl(&descriptor, TRUE, &emptyAcl, FALSE))
        return {};
    SECURITY_ATTRIBUTES attributes{sizeof attributes, &descriptor, FALSE};
    return win::Handle(CreateMutexA(&attributes, FALSE, LaunchClaim::kName));
}

struct ClaimCase {
    const char* name;
    // Makes what is there before this launcher takes the claim; false if it could not.
    std::function<bool(std::vector<std::shared_ptr<void>>& keep)> before;
    bool taken;
};

TEST(LaunchClaim, IsTakenOnlyWhenNoLiveLauncherHoldsIt) {
    const std::vector<ClaimCase> cases = {
        {"free", [](auto&) { return true; }, true},
        {"held by another launcher",
         [](auto& keep) {
             auto other = std::make_shared<OtherLauncher>(OtherLauncher::Then::HoldsIt);
             keep.push_back(other);
             return other->Took();
         },
         false},
        {"left behind by a launcher that ended",
         [](auto& keep) {
             auto other = std::make_shared<OtherLauncher>(OtherLauncher::Then::EndsHoldingIt);
             keep.push_back(other);
             return other->Took();
         },
         true},
        {"let go by a launcher that goes on",
         [](auto& keep) {
             auto other = std::make_shared<OtherLauncher>(OtherLauncher::Then::LetsGo);
             keep.push_back(other);
             return other->Took();
         },
         true},
        {"there but not to be opened",
         [](auto& keep) {
             auto claim = std::make_shared<win::Handle>(ClaimNoOneMayOpen());
             keep.push_back(claim);
             if (!*claim) return false;
             // The case stands only if the system refuses this very opening.
             win::Handle opened(CreateMutexA(nullptr, FALSE, LaunchClaim::kName));
             return !opened && GetLastError() == ERROR_ACCESS_DENIED;
         },
         false},
    };
    for (const ClaimCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<void>> keep;
        ASSERT_TRUE(c.before(keep));
        LaunchClaim claim;
        EXPECT_EQ(c.taken, claim.Take());
        EXPECT_EQ(c.taken, claim.Take()) << "asked again";
    }
}

} // namespace
