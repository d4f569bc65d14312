#pragma once

#include <sys/types.h>
#include <unistd.h>

// Folder permissions do not hold for root, so a test run as root looks at a read-only
// folder as the unprivileged user "nobody" (the effective user only, so it can come back).
class ActAsUnprivileged {
public:
    ActAsUnprivileged()
    {
        if (::geteuid() == 0) {
            switched_ = ::seteuid(kNobody) == 0;
        }
    }
    ~ActAsUnprivileged()
    {
        if (switched_) {
            (void)::seteuid(0);
        }
    }
    ActAsUnprivileged(const ActAsUnprivileged&) = delete;
    ActAsUnprivileged& operator=(const ActAsUnprivileged&) = delete;
    static constexpr uid_t kNobody = 65534;

private:
    bool switched_ = false;
};
